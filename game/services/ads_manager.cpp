/*
 * Forwards each ad request to the Ads instance that is current at the time of the call and drops
 * it when there is none, so callers need no check of their own. The question whether an ad covers
 * the game goes straight to the network and works without an Ads instance.
 */
#include "game/services/ads_manager.h"

#include "engine/core/log.h"
#include "game/services/ads.h"
#include "game/services/game_manager.h"
#include "platform/ad_network.h"

namespace game {

namespace {
// Banners stay away in the facade's test mode; everything else always goes to the network.
bool bannersAllowed() { return !GameManager::bTestMode; }
}  // namespace

void AdsManager::ShowFullAds() {
  if (Ads::ads) Ads::ads->showInterstitialAd();
}

void AdsManager::ShowFullTesselAds() {
  if (Ads::ads) Ads::ads->showTesselInterstitialAd();
}

void AdsManager::ShowBanner() {
  if (bannersAllowed() && Ads::ads) Ads::ads->displayBanner();
}

void AdsManager::ShowUPBanner() {
  if (bannersAllowed() && Ads::ads) Ads::ads->displayUpBanner();
}

void AdsManager::HideBanner() {
  if (bannersAllowed() && Ads::ads) Ads::ads->hideBanner();
}

void AdsManager::DestroyBanner() {
  if (Ads::ads) Ads::ads->DestroyBanner();
}

void AdsManager::GetFreeCoins() {
  if (Ads::ads) Ads::ads->showRewardedVideoAd();
}

void AdsManager::ShowRewardAds() {
  engine::log::debug("Quorvel++GetFreeCoint");
  GetFreeCoins();
}

// The pointer is tested first: without an Ads instance the answer is false and the network is not
// asked.
bool AdsManager::IsReady() { return Ads::ads && Ads::ads->hasRewardAds(); }

bool AdsManager::IsShowingFullScreen() {
  platform::AdNetwork& network = platform::AdNetwork::current();
  return network.isShowingInterstitialAd() || network.isShowingRewardedAd();
}

}  // namespace game
