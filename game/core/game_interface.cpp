/*
 * Holds the one installed receiver and passes the host's rewards on to the boot object's pending
 * reward.
 */
#include "game/core/game_interface.h"

#include "game/core/game_context.h"

namespace game {

namespace {
std::unique_ptr<GameInterface>& owned() {
  static std::unique_ptr<GameInterface> p;
  return p;
}
}  // namespace

GameInterface* GameInterface::gameInterface = nullptr;

void GameInterface::SetInterface(std::unique_ptr<GameInterface> instance) {
  // Destroys the previous receiver, so callers must not keep its pointer.
  owned() = std::move(instance);
  gameInterface = owned().get();
}

void GameImpWj::Reward(const std::string&) {
  if (GameContext* ctx = GameContext::gameContext) ctx->GrantPendingReward(false);
}

}  // namespace game
