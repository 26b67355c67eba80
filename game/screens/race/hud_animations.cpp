#include "game/screens/race/hud_animations.h"

#include "engine/core/time.h"

namespace game {

// ---------------------------------------------------------------- ScoreAni

void ScoreAni::SetText(const std::string& str) {
  ShowAni();
  if (txt) txt->setText("X" + str);
}

void ScoreAni::ShowAni() {
  temp = engine::Vec3(object().localPosition().x, 0, 0);
  showing = true;
  object().setActive(true);
  timer = 0;
}

void ScoreAni::HideAni() {
  showing = false;
  object().setActive(false);
}

void ScoreAni::update() {
  float p = timer / aniTime;
  object().setLocalPosition(engine::Vec3(temp.x, positionAc.evaluate(p) * posY, 0));
  if (txt && !alphaAc.empty()) txt->setAlpha(alphaAc.evaluate(p));
  // Scaled time: a pop-up freezes while the game is paused.
  timer += engine::Time::delta();
  if (timer > aniTime) HideAni();
}

// ---------------------------------------------------------------- UIMoveAni

void UIMoveAni::onEnable() {
  for (engine::Object* o : BGs)
    if (o) o->setActive(true);
}

void UIMoveAni::update() {
  const float step = 50 * engine::Time::delta();
  for (engine::Object* o : BGs) {
    if (!o) continue;
    // Along the piece's own up axis, in world units (screen pixels on the overlay).
    o->setPosition(o->position() + o->up() * step);
    if (o->localPosition().y > 125.5f) o->setLocalPosition(engine::Vec3(0, -300.5f, 0));
  }
}

void UIMoveAni::onDisable() {
  for (engine::Object* o : BGs)
    if (o && !o->destroyed()) o->setActive(false);
}

}  // namespace game
