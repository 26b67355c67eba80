/*
 * Advances a picture index on TimeWJ's frame time and hands the matching sprite to the image.
 */
#include "game/ui/anim/frame_ani.h"

#include "engine/ui/graphic.h"
#include "game/core/time_wj.h"

namespace game {

void FrameAni::showCurrent() {
  if (img && index < sps.size()) img->setSprite(sps[index]);
}

void FrameAni::awake() { showCurrent(); }

void FrameAni::update() {
  timer += TimeWJ::DeltaTime;
  if (timer > zouqi) {
    timer = 0;
    // Wraps after the last picture; the empty check avoids a modulo by zero.
    index = sps.empty() ? 0 : (index + 1) % sps.size();
    showCurrent();
  }
}

}  // namespace game
