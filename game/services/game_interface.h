#pragma once
// The receiver through which rewards are granted: a reward message from the host side
// ("AdmobReward", "Reward", ...) and a rewarded video that the ad component saw watched to the
// end. The boot installs its receiver (GameImpWj), which grants the pending rewarded-video
// reward: after a host message without analytics events (the host reports its own video),
// after a watched video with them. The player sees it as any reward: coins come with their
// "+3000" toast, which also takes the free-coins offer away. The message text does not choose
// the reward; the boot object's pending type does.
#include <string>

namespace game {

class GameInterface {
 public:
  virtual ~GameInterface() = default;
  // The installed receiver (null before the boot).
  static GameInterface* gameInterface;
  // Installs `instance` as gameInterface (its owner keeps it, and removes it before it ends);
  // null removes it.
  static void SetInterface(GameInterface* instance);
  // A reward message from the host; the base grants nothing.
  virtual void Reward(const std::string& rewardItem) { (void)rewardItem; }
  // A rewarded video watched to the end; the base grants nothing.
  virtual void VideoRewarded() {}
};

// A receiver that grants nothing.
class GameImp : public GameInterface {};

}  // namespace game
