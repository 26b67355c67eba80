#pragma once
// The one place every screen asks for an advertisement: interstitials, banners at the top or
// the bottom, and rewarded videos. Each call forwards to the advertising component (Ads) that
// talks to the ad network; a request when nothing is ready does nothing and tells the player
// nothing. The banner calls do nothing in the facade's test mode.
namespace game {

class AdsManager {
 public:
  // A full-screen interstitial.
  static void ShowFullAds();
  // An interstitial from the Tessel network's start-up placement first, else any one ready.
  static void ShowFullTesselAds();
  // A standard banner at the bottom, or at the top.
  static void ShowBanner();
  static void ShowUPBanner();
  static void HideBanner();
  static void DestroyBanner();
  // A rewarded video; what it grants is the boot object's pending reward (GameContext::WatchVedio).
  static void GetFreeCoins();
  // The same, traced to the engine log first.
  static void ShowRewardAds();
  // Whether a rewarded video is ready to show.
  static bool IsReady();
  // An interstitial or a rewarded video covers the game now.
  static bool IsShowingFullScreen();
};

}  // namespace game
