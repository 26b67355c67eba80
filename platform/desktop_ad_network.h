#pragma once
// The desktop's ad network. Every advert is an overlay of its own above the game:
//   - a rewarded video fills the screen with a visible countdown and a close button; reaching
//     the end is the completed event, closing early the skipped event;
//   - an interstitial fills the screen until its close button is pressed;
//   - a banner is a strip at the top or the bottom with a small close button.
// How the network answers is the fill: Ready (requests are served), None (nothing is ever
// ready) or Fail (the network says it has adverts, but each one fails to load when shown:
// the overlay says so, and closing it grants nothing and fires no event).
//
// Served as a real network serves a publisher's units, it is also paced (AdPacing): no
// interstitial in the session's first minutes and then at most one every few minutes, and at
// most so many rewarded videos a day, counted in the profile's store for the calendar day.
// With no pacing set (the network's test mode, and a fresh reset) every request is served.
#include <optional>
#include <string>

#include "platform/ad_network.h"

namespace engine {
class KeyValueStore;
class Object;
}  // namespace engine

namespace platform {

enum class AdFill { Ready, None, Fail };
// "ready", "none" or "fail".
std::optional<AdFill> adFillFromName(const std::string& name);

// How often the network fills, as a publisher sets its units. Zero: no limit of that kind.
struct AdPacing {
  double interstitialFirstSeconds = 0;     // none before this many seconds of the session
  double interstitialIntervalSeconds = 0;  // then at most one per this many seconds
  int rewardedPerDay = 0;                  // rewarded videos served in a calendar day
};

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
  void setPacing(const AdPacing& pacing) { pacing_ = pacing; }
  const AdPacing& pacing() const { return pacing_; }
  // Where the day's count of rewarded videos is kept (the profile's store); none: in memory.
  void setStore(engine::KeyValueStore* store) { store_ = store; }
  // Rewarded videos served today, against the day's limit.
  int rewardedToday() const;
  // The store's keys of that count.
  static constexpr const char* kRewardedDayKey = "AdsRewardedDay";
  static constexpr const char* kRewardedCountKey = "AdsRewardedCount";

  // What has been shown since the last reset.
  int rewardedShown() const { return rewardedShown_; }
  int interstitialsShown() const { return interstitialsShown_; }
  int bannersShown() const { return bannersShown_; }
  bool bannerVisible() const;
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // The network and placement of the last interstitial shown.
  const std::string& lastInterstitialNetwork() const { return lastNetwork_; }
  const AdUnits& units() const { return units_; }

  // Back to the defaults (ready, unpaced, five-second videos watched to the end, no store,
  // not initialised, nothing on screen); listeners of the two events stay.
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
  // The session's clock (real seconds since the network started) and today's date.
  double sessionSeconds() const;
  static std::string today();
  void countRewarded();
  AdPacing pacing_;
  engine::KeyValueStore* store_ = nullptr;
  double startedAt_ = 0;
  double lastInterstitialAt_ = -1;  // session seconds; none yet
  std::string memoryDay_;           // the day's count when there is no store
  int memoryCount_ = 0;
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
