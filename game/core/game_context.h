#pragma once
// The boot component. It sits on an object of the first scene, survives every scene change,
// starts analytics and creates the long-lived services in their fixed order, and holds the
// pending rewarded-video reward.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "game/profile/types.h"

namespace game {

// Screens that show the coin balance; told to refresh after a coin reward.
class IGetCoinsUpdate {
 public:
  virtual ~IGetCoinsUpdate() = default;
  virtual void UpdateCoins(bool showParticel) = 0;
};

class GameContext : public engine::Component {
 public:
  static GameContext* gameContext;
  // The action to run when a rewarded video completes.
  static std::function<void()> OnRewardAdsCompleteAction;

  AdGetType adGetType = AdGetType::None;  // what the rewarded video now playing grants
  bool deleteData = false;                  // wipe the store at boot (never in a shipped build)
  std::vector<engine::Prefab> prefabs;      // player-car templates, by car id
  std::vector<engine::Prefab> ais;          // traffic-car templates for the traffic pool
  IGetCoinsUpdate* getCoinsUpdate = nullptr;

  static constexpr int kFreeCoins = 3000;  // what a free-coins video grants

  // Asks for a rewarded video. The pending reward becomes agt; a non-null action replaces the
  // callback to run once after the video; for coins, a non-null listener is refreshed after.
  // No video ready: nothing happens, and the reward stays pending for the next one.
  void WatchVedio(AdGetType agt, std::function<void()> action, IGetCoinsUpdate* listener);
  // The reward dispatch, for a video watched to the end (or a reward message from the host):
  // continue the run (GetLifeInGame) or 3000 coins (GetCoinInGrage); then nothing is pending,
  // the listener refreshes and the callback runs, each once. Coins come with the "+3000" toast
  // (which takes the free-coins offer's place). `report` adds the analytics events (the ad
  // network's completion does; the host's message, whose video the host reports, does not).
  void GrantPendingReward(bool report);

  void awake() override;
  void onDestroy() override;

  // Creates the services in their fixed order (BootServices owns them; also used by tests
  // that need a booted game without a scene) and hands the profile the host facade's
  // achievement hook. Safe to call once per program.
  static void CreateServices(int carTemplateCount);
  // The one reset for tests: ends the services in the reverse order (BootServices::Reset) and
  // forgets the boot's state, so that a test, tool or benchmark that boots more than once in
  // one process starts afresh. The game itself never calls it.
  static void DestroyServices();
  // Reads and checks the configuration sheets for that many car templates; the problem, in
  // one line naming the file, the row and the field, or nothing when they are sound.
  static std::optional<std::string> CheckData(int carTemplateCount);
  // Set when the boot could not start the game (a bad sheet); the app reports it and exits.
  static std::string bootError;

 private:
  // A pending reward may outlive the screen that asked for it (a skipped video, then another
  // scene): a listener that is a component is told only while it still exists.
  IGetCoinsUpdate* trackedListener = nullptr;
  std::weak_ptr<void> trackedListenerLife;
};

}  // namespace game
