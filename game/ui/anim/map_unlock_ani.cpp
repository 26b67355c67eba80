/*
 * Waits for the show flag, grows the upper bar on a double-speed timer, then disables itself.
 */
#include "game/ui/anim/map_unlock_ani.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace game {

void MapUnLockAni::update() {
  if (!show) return;
  timer += 2 * engine::Time::delta();
  // After 0.25 seconds timer is 0.5 and the height 16.65; the cap stops the last frame
  // overshooting.
  if (UpRectTransform)
    UpRectTransform->setSizeDelta(engine::Vec2(UpRectTransform->sizeDelta().x + tempUp.x,
                                               kOpenHeight * std::min(timer, 1.0f) + tempUp.y));
  // tempDown is zero, so the lower bar drops to height 0 at once.
  if (DownRectTransform) DownRectTransform->setSizeDelta(engine::Vec2(DownRectTransform->sizeDelta().x, 0) + tempDown);
  if (timer > 1) {
    show = false;
    setEnabled(false);
  }
}

}  // namespace game
