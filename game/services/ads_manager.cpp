#include "game/services/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "game/core/game_context.h"
#include "game/core/game_manager.h"
#include "game/core/logs.h"
#include "platform/ad_network.h"
#include "platform/analytics.h"
#include "platform/host.h"

namespace game {

namespace {
bool bannersAllowed() { return !GameManager::bTestMode; }
}  // namespace

void AdsManager::ShowFullAds() {
  LogsYm::Log("showInterstitialAd");
  platform::Host::call("ShowFullAds");
}

void AdsManager::ShowFullTesselAds() {
  LogsYm::Log("showTesselInterstitialAd");
  platform::Host::call("ShowFullTesselAds");
}

void AdsManager::ShowBanner() {
  if (bannersAllowed()) LogsYm::Log("displayBanner");
}
void AdsManager::ShowUPBanner() {
  if (bannersAllowed()) LogsYm::Log("displayBanner");
}
void AdsManager::HideBanner() {
  if (bannersAllowed()) LogsYm::Log("hideBanner");
}
void AdsManager::DestroyBanner() { LogsYm::Log("DestroyBanner"); }

void AdsManager::GetFreeCoins() {
  LogsYm::Log("showRewardedVideoAd");
  if (!platform::AdNetwork::rewardedReady()) return;
  platform::Analytics::event("ShowRewarded");
  platform::AdNetwork::showRewardedVideo(
      [] {
        if (GameContext* ctx = GameContext::gameContext) ctx->RewardedAdCompletedHandler();
      },
      [] {});
}

void AdsManager::ShowRewardAds() {
  engine::log::debug("Quorvel++GetFreeCoint");
  GetFreeCoins();
}

bool AdsManager::IsReady() { return platform::AdNetwork::rewardedReady(); }

}  // namespace game
