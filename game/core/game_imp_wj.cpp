/*
 * Passes both kinds of reward to the current GameContext; while that pointer is null a reward is
 * dropped, not queued.
 */
#include "game/core/game_imp_wj.h"

#include "game/core/game_context.h"

namespace game {

void GameImpWj::Reward(const std::string&) {
  if (GameContext* ctx = GameContext::gameContext) ctx->GrantPendingReward(false);
}

void GameImpWj::VideoRewarded() {
  if (GameContext* ctx = GameContext::gameContext) ctx->GrantPendingReward(true);
}

}  // namespace game
