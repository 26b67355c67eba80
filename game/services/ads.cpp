/*
 * Passes show requests to the platform's current ad network and carries its rewarded-video events
 * back to the game. Requests arrive through the static pointer set in awake; the interstitial and
 * rewarded calls first check that an ad is ready and return quietly without one. How a rewarded
 * video ended comes back later through two listeners, held only while the component is enabled, so
 * a video that ends while it is disabled reaches neither handler.
 */
#include "game/services/ads.h"

#include "engine/core/world.h"
#include "game/services/game_interface.h"
#include "game/services/game_settings.h"
#include "game/services/logs.h"
#include "game/services/toast.h"
#include "platform/ad_network.h"
#include "platform/analytics.h"

namespace game {

Ads* Ads::ads = nullptr;

namespace {
platform::AdNetwork& network() { return platform::AdNetwork::current(); }
}  // namespace

void Ads::awake() {
  ads = this;
  // Skipped when the network is already initialised, so a second instance does not pass the ad
  // units again.
  if (!network().isInitialized()) network().initialize(GameSettings::get().adUnits);
  world().dontDestroyOnLoad(&object());
}

void Ads::onEnable() {
  // The lambdas capture this, so both listeners must be gone before the component is. onDisable
  // removes them by the ids kept here.
  completedId = network().rewardedAdCompleted.addListener(
      [this](const std::string& n, const std::string& p) { RewardedAdCompletedHandler(n, p); });
  skippedId = network().rewardedAdSkipped.addListener(
      [this](const std::string& n, const std::string& p) { RewardedAdSkippedHandler(n, p); });
}

void Ads::onDisable() {
  network().rewardedAdCompleted.removeListener(completedId);
  network().rewardedAdSkipped.removeListener(skippedId);
  completedId = skippedId = 0;
}

void Ads::onDestroy() {
  // A newer instance may have taken the pointer in its own awake; only the current holder clears
  // it.
  if (ads == this) ads = nullptr;
}

void Ads::showRewardedVideoAd() {
  LogsYm::Log("showRewardedVideoAd");
  if (!network().isRewardedAdReady()) return;
  platform::Analytics::track("ShowRewarded");
  network().showRewardedAd();
}

void Ads::showInterstitialAd() {
  LogsYm::Log("showInterstitialAd");
  if (!network().isInterstitialAdReady()) return;
  platform::Analytics::track("ShowInterstitial");
  network().showInterstitialAd();
}

void Ads::showTesselInterstitialAd() {
  LogsYm::Log("showTesselInterstitialAd");
  // With Tessel not ready but another network ready, the second branch shows that one and tracks
  // ShowTesselElse; with neither, no event is tracked.
  if (network().isInterstitialAdReady(platform::kTesselNetwork, platform::kStartupPlacement)) {
    platform::Analytics::track("ShowTesselInterstitial");
    network().showInterstitialAd(platform::kTesselNetwork, platform::kStartupPlacement);
  } else if (network().isInterstitialAdReady()) {
    platform::Analytics::track("ShowTesselElse");
    network().showInterstitialAd();
  }
}

void Ads::displayUpBanner() {
  LogsYm::Log("displayBanner");
  network().showBannerAd(platform::BannerPosition::Top);
  platform::Analytics::track("DisplayUpBanner");
}

void Ads::displayBanner() {
  LogsYm::Log("displayBanner");
  platform::Analytics::track("DisplayBanner");
  network().showBannerAd(platform::BannerPosition::Bottom);
}

void Ads::hideBanner() {
  LogsYm::Log("hideBanner");
  network().hideBannerAd();
}

void Ads::DestroyBanner() {
  LogsYm::Log("DestroyBanner");
  network().destroyBannerAd();
}

bool Ads::hasRewardAds() {
  const bool ready = network().isRewardedAdReady();
  LogsYm::Log(std::string("HasRewardAds") + (ready ? "True" : "False"));
  return ready;
}

void Ads::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  if (GameInterface* receiver = GameInterface::gameInterface) receiver->VideoRewarded();
}

void Ads::RewardedAdSkippedHandler(const std::string&, const std::string&) {
  // The pending reward stays: the next completed video grants it.
  Toast::Show("You lost the reward. Because you quit the reward video");
}

}  // namespace game
