#pragma once
// The boot's reward receiver: both ways a reward arrives grant the boot object's pending
// rewarded-video reward (GameContext::GrantPendingReward), a host message without the
// analytics events, a watched video with them.
#include <string>

#include "game/services/game_interface.h"

namespace game {

class GameImpWj : public GameInterface {
 public:
  void Reward(const std::string& rewardItem) override;
  void VideoRewarded() override;
};

}  // namespace game
