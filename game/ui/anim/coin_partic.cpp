/*
 * Adds up frame time, restarted by onEnable, until the object switches itself off.
 */
#include "game/ui/anim/coin_partic.h"

#include "engine/core/time.h"

namespace game {

void CoinPartic::update() {
  timer += engine::Time::delta();
  if (timer > 1) {
    timer = 0;
    object().setActive(false);
  }
}

}  // namespace game
