/*
 * Remembers the frame in which a press was taken and refuses further callers in that frame.
 */
#include "game/ui/back_key.h"

#include <cstdint>

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace game {

bool TakeBackKey() {
  // Starts at a value no real frame count reaches.
  static uint64_t takenOnFrame = UINT64_MAX;
  if (!engine::Input::backPressed()) return false;
  const uint64_t now = engine::Time::frameCount();
  if (takenOnFrame == now) return false;
  takenOnFrame = now;
  return true;
}

}  // namespace game
