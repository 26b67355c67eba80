#include "platform/overlay_keys.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace platform {

OverlayKeys& OverlayKeys::instance() {
  static OverlayKeys keys;
  return keys;
}

void OverlayKeys::attach(engine::World& world) { world.addSystem(this); }
void OverlayKeys::detach(engine::World& world) { world.removeSystem(this); }

void OverlayKeys::beginFrame(engine::World& world) {
  // The topmost overlay that answers to keys decides; overlays that do not (a notice) let the
  // keys through to what lies under them.
  if (OverlayBack::live() == 0) return;
  auto roots = engine::Canvas::sortingRoots(world);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    OverlayBack* front = (*it)->object().get<OverlayBack>();
    if (!front || !front->isActiveAndEnabled()) continue;
    const bool back = engine::Input::backPressed();
    // Taken before the back action runs: whatever it opens underneath sees no press either.
    if (front->fullScreen || back) engine::Input::takeKeyPresses();
    if (back && front->back) {
      auto action = front->back;  // the action may destroy the overlay and this component
      action();
    }
    return;
  }
}

}  // namespace platform
