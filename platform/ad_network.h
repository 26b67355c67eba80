#pragma once
// The advertising network, as the game sees it: rewarded videos (watched to the end, or
// closed early), full-screen interstitials and banners at the top or bottom of the screen.
// On a phone this is the mobile-services package in front of the ad networks; on the
// desktop it is DesktopAdNetwork, which shows each advert as an overlay of its own.
//
// Networks and placements are named: the default network's default placement, and the
// Tessel network's start-up placement, from which the end of a run prefers its interstitial.
#include <string>

#include "engine/ui/signal.h"

namespace platform {

enum class BannerPosition { Top, Bottom };

// The unit names the ads are requested for (from the game's settings).
struct AdUnits {
  std::string rewarded;
  std::string interstitial;
  std::string tesselInterstitial;
  std::string banner;
};

inline constexpr const char* kDefaultNetwork = "Default";
inline constexpr const char* kDefaultPlacement = "Default";
inline constexpr const char* kTesselNetwork = "Tessel";
inline constexpr const char* kStartupPlacement = "Startup";

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // The network the game uses: the desktop one unless another was installed.
  static AdNetwork& current();
  static void install(AdNetwork* network);  // null: back to the desktop one

  virtual void initialize(const AdUnits& units) = 0;
  virtual bool isInitialized() const = 0;

  virtual bool isRewardedAdReady() = 0;
  // Shows a rewarded video if one is ready; when it closes, exactly one of the two events
  // fires (or none, when the video fails to play).
  virtual void showRewardedAd() = 0;
  // A rewarded video is on screen now.
  virtual bool isShowingRewardedAd() const = 0;

  virtual bool isInterstitialAdReady(const std::string& network = kDefaultNetwork,
                                     const std::string& placement = kDefaultPlacement) = 0;
  virtual void showInterstitialAd(const std::string& network = kDefaultNetwork,
                                  const std::string& placement = kDefaultPlacement) = 0;
  // An interstitial is on screen now.
  virtual bool isShowingInterstitialAd() const = 0;

  // A standard-size banner at the top or the bottom; showing it again moves it.
  virtual void showBannerAd(BannerPosition position) = 0;
  virtual void hideBannerAd() = 0;
  virtual void destroyBannerAd() = 0;

  // The end of a rewarded video: (network, placement).
  engine::Signal<const std::string&, const std::string&> rewardedAdCompleted;
  engine::Signal<const std::string&, const std::string&> rewardedAdSkipped;
};

}  // namespace platform
