/*
 * Moves the object by a curve, using the component's enabled state as the run switch. Init should
 * store the rest position before Show, since place measures from it.
 */
#include "game/ui/anim/position_ani.h"

#include "engine/core/time.h"

namespace game {

void PositionAni::awake() {
  // Idle until Show: the map page starts it.
  setEnabled(false);
}

void PositionAni::Init() { pos = object().localPosition(); }

void PositionAni::place(float fraction) {
  float k = positionAc.empty() ? 0.0f : positionAc.evaluate(fraction);
  object().setLocalPosition(pos + engine::Vec3(x * k, 0, 0));
}

void PositionAni::Show() {
  place(0);
  // Counts up to zero first: a delay of 0.3 takes 0.1 seconds at triple speed.
  timer = -delay;
  setEnabled(true);
}

void PositionAni::HideAni() {
  timer = 0;
  setEnabled(false);
}

void PositionAni::update() {
  timer += 3 * engine::Time::delta();
  place(timer / aniTime);
  if (timer > aniTime) {
    timer = 0;
    setEnabled(false);
  }
}

}  // namespace game
