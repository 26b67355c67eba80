/*
 * Moves the object on a triple-speed timer and deactivates it on arrival.
 */
#include "game/ui/anim/up_success_ani.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

void UpSuccessAni::Show() {
  object().setActive(true);
  timer = 0;
}

void UpSuccessAni::update() {
  timer += 3 * engine::Time::delta();
  // The cap ends the glide exactly at targetPos; with the default positions, timer 0.5 gives y 20.
  object().setLocalPosition(currentPos + (targetPos - currentPos) * std::min(timer, 1.0f));
  if (timer >= 1) {
    object().setActive(false);
    timer = 0;
  }
}

}  // namespace game
