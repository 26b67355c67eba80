#pragma once
// Escape (the phone's back key, the pad's B) and Enter (the pad's A) for a scene's dialogs and
// pages. Each frame the keys go to the first layer, topmost first, that is open: Escape closes
// it (or goes back a page), Enter presses its obvious button. With nothing open, Escape does the
// scene's own back step (on the title and the garage's home page: ask to quit). One key press
// does one thing; while the menu focus shows, Enter and A press the focused widget instead.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

class DialogKeys : public engine::Component {
 public:
  struct Layer {
    std::string name;  // for reading only
    std::function<bool()> open;
    std::function<void()> back;   // Escape; none: Escape passes to the layers below
    std::function<void()> enter;  // Enter; none: Enter does nothing here
  };
  std::vector<Layer> layers;            // topmost first
  std::function<void()> backWhenClear;   // Escape with no layer open
  std::function<void()> enterWhenClear;  // Enter with no layer open

  // The layer the keys would go to now, or null.
  const Layer* Top() const;

  void update() override;
};

}  // namespace game
