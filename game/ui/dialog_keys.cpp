#include "game/ui/dialog_keys.h"

#include "engine/input/input.h"

namespace game {

const DialogKeys::Layer* DialogKeys::Top() const {
  for (const Layer& l : layers)
    if (l.open && l.open()) return &l;
  return nullptr;
}

void DialogKeys::update() {
  const bool back = engine::Input::backPressed();
  // The pad's A is Enter (and B the back key); a press the menu focus took is gone by now.
  const bool enter = engine::Input::keyDown(engine::Key::Return) || engine::Input::padButtonDown(engine::PadButton::A);
  if (!back && !enter) return;
  for (const Layer& l : layers) {
    if (!l.open || !l.open()) continue;
    if (back && l.back) {
      l.back();
      return;
    }
    if (enter && !back) {
      if (l.enter) l.enter();
      return;
    }
  }
  if (back) {
    if (backWhenClear) backWhenClear();
  } else if (enterWhenClear) {
    enterWhenClear();
  }
}

}  // namespace game
