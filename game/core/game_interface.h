#pragma once
// The receiver through which the host side grants rewards. The boot installs a GameImpWj:
// a reward message from the host ("AdmobReward", "Reward", ...) grants the pending rewarded-
// video reward without analytics events (the host reports its own video). The player sees it
// as any reward: coins come with their "+3000" toast, which also takes the free-coins offer
// away. The message text does not choose the reward; the boot object's pending type does.
#include <memory>
#include <string>

namespace game {

class GameInterface {
 public:
  virtual ~GameInterface() = default;
  // The installed receiver (null before the boot).
  static GameInterface* gameInterface;
  // Installs `instance` (owned from here on) as gameInterface; null removes it.
  static void SetInterface(std::unique_ptr<GameInterface> instance);
  // Grants the pending reward; the base does nothing.
  virtual void Reward(const std::string& rewardItem) { (void)rewardItem; }
};

// A receiver that grants nothing.
class GameImp : public GameInterface {};

class GameImpWj : public GameInterface {
 public:
  void Reward(const std::string& rewardItem) override;
};

}  // namespace game
