#pragma once
// The desktop's ad network. Every advert is an overlay of its own above the game:
//   - a rewarded video fills the screen with a visible countdown and a close button; reaching
//     the end is the completed event, closing early the skipped event;
//   - an interstitial fills the screen until its close button is pressed;
//   - a banner is a strip at the top or the bottom with a small close button.
// How the network answers is the fill: Ready (every request is served), None (nothing is ever
// ready) or Fail (the network says it has adverts, but each one fails to load when shown:
// the overlay says so, and closing it grants nothing and fires no event).
#include <optional>
#include <string>

#include "platform/ad_network.h"

namespace engine {
class Object;
}

namespace platform {

enum class AdFill { Ready, None, Fail };
// "ready", "none" or "fail".
std::optional<AdFill> adFillFromName(const std::string& name);

class DesktopAdNetwork : public AdNetwork {
 public:
  static DesktopAdNetwork& instance();

  void setFill(AdFill fill) { fill_ = fill; }
  AdFill fill() const { return fill_; }
  // How long a rewarded video runs, in real seconds; 0 or less ends it at once, inside the
  // request: watched to the end, or closed early when the viewer is set not to watch.
  void setVideoSeconds(double seconds) { videoSeconds_ = seconds; }
  double videoSeconds() const { return videoSeconds_; }
  void setWatchToEnd(bool watch) { watchToEnd_ = watch; }

  // What has been shown since the last reset.
  int rewardedShown() const { return rewardedShown_; }
  int interstitialsShown() const { return interstitialsShown_; }
  int bannersShown() const { return bannersShown_; }
  bool bannerVisible() const;
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // The network and placement of the last interstitial shown.
  const std::string& lastInterstitialNetwork() const { return lastNetwork_; }
  const AdUnits& units() const { return units_; }

  // Back to the defaults (ready, five-second videos watched to the end, not initialised,
  // nothing on screen);
  // listeners of the two events stay.
  void reset();

  void initialize(const AdUnits& units) override;
  bool isInitialized() const override { return initialized_; }
  bool isRewardedAdReady() override;
  void showRewardedAd() override;
  bool isShowingRewardedAd() const override;
  bool isInterstitialAdReady(const std::string& network, const std::string& placement) override;
  void showInterstitialAd(const std::string& network, const std::string& placement) override;
  bool isShowingInterstitialAd() const override;
  void showBannerAd(BannerPosition position) override;
  void hideBannerAd() override;
  void destroyBannerAd() override;

  // Called by the video overlay when it closes.
  void videoEnded(bool watchedToEnd, bool failed);

 private:
  AdFill fill_ = AdFill::Ready;
  double videoSeconds_ = 5;
  bool watchToEnd_ = true;
  bool initialized_ = false;
  AdUnits units_;
  int rewardedShown_ = 0, interstitialsShown_ = 0, bannersShown_ = 0;
  bool videoShowing_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  std::string lastNetwork_;
};

}  // namespace platform
