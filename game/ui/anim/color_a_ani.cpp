/*
 * Runs a timer up and down between 0 and zq and blends the two colours by its fraction.
 */
#include "game/ui/anim/color_a_ani.h"

#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace game {

void ColorAAni::StartShow(bool show) {
  object().setActive(show);
  if (!show && img) img->setColor(engine::Vec4(1));
}

void ColorAAni::update() {
  if (timer >= zq)
    add = false;
  else if (timer <= 0)
    add = true;
  float dt = engine::Time::delta();
  timer += add ? dt : -dt;
  // A zq of zero can't be divided by, so the blend then stays at tomax.
  float k = zq > 0 ? engine::clamp01(timer / zq) : 1.0f;
  if (img) img->setColor(min + (tomax - min) * k);
}

}  // namespace game
