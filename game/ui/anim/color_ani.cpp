#include "game/ui/anim/color_ani.h"

#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace game {

void ColorAni::Show(std::function<void()> onDone) {
  object().setActive(true);
  action = std::move(onDone);
  timer = 0;
}

void ColorAni::update() {
  timer += engine::Time::delta();
  if (timer <= 1) {
    if (img) img->setColor(c + (b - c) * timer);
    return;
  }
  setEnabled(false);
  // The callback may load a scene or show the cover; take it first so it runs once.
  if (auto done = std::move(action)) {
    action = nullptr;
    done();
  }
}

}  // namespace game
