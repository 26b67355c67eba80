#pragma once
// The component that talks to the ad network: it initialises it, shows what AdsManager asks
// for (tracing each call to the on-screen advertisement log and reporting the shows to
// analytics), and listens for the end of rewarded videos: a video watched to the end goes to
// the reward receiver (GameInterface), which grants the pending reward; one closed early tells
// the player the reward is lost. One instance,
// on an object that survives scene changes.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/signal.h"

namespace game {

class Ads : public engine::Component {
 public:
  static Ads* ads;

  void showRewardedVideoAd();
  void showInterstitialAd();
  // The Tessel network's start-up interstitial when it has one, else any interstitial.
  void showTesselInterstitialAd();
  void displayUpBanner();
  void displayBanner();
  void hideBanner();
  void DestroyBanner();
  bool hasRewardAds();

  // The ad network's rewarded-video events.
  void RewardedAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedAdSkippedHandler(const std::string& network, const std::string& placement);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  engine::Signal<const std::string&, const std::string&>::Id completedId = 0, skippedId = 0;
};

}  // namespace game
