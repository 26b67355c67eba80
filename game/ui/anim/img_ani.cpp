/*
 * Samples the alpha curve by elapsed time and writes it to the image each update; ShowAni restarts
 * the clock.
 */
#include "game/ui/anim/img_ani.h"

#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace game {

void IMGAni::ShowAni() {
  showing = true;
  object().setActive(true);
  if (img) img->setColor(engine::Vec4(1, 1, 1, 1));
  timer = 0;
}

void IMGAni::update() {
  // With no curve the image stays fully opaque.
  ctemp = engine::Vec4(1, 1, 1, alphaAc.empty() ? 1.0f : alphaAc.evaluate(timer / aniTime));
  if (img) img->setColor(ctemp);
  timer += engine::Time::delta();
  if (timer > aniTime) showing = false;
}

}  // namespace game
