/*
 * Simulates an ad network by drawing adverts as overlay objects in the current engine world. The
 * rewarded and interstitial show calls repeat their own readiness check, so a refused request does
 * nothing. A rewarded video is run by a component on its overlay, which reports back through
 * videoEnded, the one place where the completed and skipped events fire. Interstitials and banners
 * fire no events; their state is read from weak handles to their root objects. Requests are
 * refused until initialize has run, which also starts the clock used for pacing interstitials.
 */
#include "platform/desktop_ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "platform/overlay_kit.h"

namespace platform {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

namespace {

// The three roots are held weakly because the world owns the objects. Once a root is destroyed its
// handle reads null, so a change of world leaves no stale pointer here.
engine::Weak<engine::Object>& interstitialRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}
engine::Weak<engine::Object>& bannerRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}
engine::Weak<engine::Object>& videoRoot() {
  static engine::Weak<engine::Object> w;
  return w;
}

// The "video": a card whose colours drift and a playhead that crosses it.
engine::Object* advertCard(engine::Object* root, const std::string& kind, const std::string& unit) {
  engine::Image* card = ui::makeImage(root, "AdvertCard", ui::Place::centre(Vec2(0, 10), Vec2(900, 500)), overlay::kCard);
  engine::Object* c = &card->object();
  overlay::label(c, "txtAdvertTitle", ui::Place::centre(Vec2(0, 70), Vec2(820, 120)), "Advert", 96, overlay::kGold)
      ->setFontStyle(engine::Text::Style::Bold);
  overlay::label(c, "txtAdvertKind", ui::Place::centre(Vec2(0, -30), Vec2(820, 50)), kind, 30);
  overlay::label(c, "txtAdvertUnit", ui::Place::centre(Vec2(0, -80), Vec2(820, 40)),
                 unit.empty() ? "desktop test advert" : "unit " + unit, 22, overlay::kMuted);
  return c;
}

// Runs a rewarded video on real time (the game may be frozen underneath) and ends it.
class VideoOverlay : public engine::Component {
 public:
  // Real seconds. Both start equal; total then stays fixed as the divisor for the progress bar
  // while left counts down.
  double total = 5, left = 5;
  bool failed = false;
  engine::Text* countdown = nullptr;
  engine::Image* progress = nullptr;
  engine::Image* card = nullptr;

  void update() override {
    // A failed video never counts down, so its overlay stays up until the player closes it.
    if (failed || ended) return;
    left -= engine::Time::unscaledDelta();
    const double shown = std::max(0.0, left);
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only once the time has run out.
    if (countdown) countdown->setText("Reward in " + std::to_string(static_cast<int>(std::ceil(shown))));
    if (progress) progress->setFillAmount(static_cast<float>(1.0 - shown / total));
    if (card) {
      // The picture "plays": its colour drifts while the video runs.
      float t = static_cast<float>(total - shown);
      // Each channel swings around its base by less than the base itself, red between 0.08 and
      // 0.24 for instance, so none goes negative.
      card->setColor(Vec4(0.16f + 0.08f * std::sin(t * 1.3f), 0.18f + 0.06f * std::sin(t * 0.9f + 1),
                          0.23f + 0.1f * std::sin(t * 0.7f + 2), 1));
    }
    if (left <= 0) end(true);
  }
  // Setting ended before the destroy matters: onDestroy would otherwise report the same video as
  // failed, and videoEnded would then clear the showing flag and drop the real result.
  void end(bool watched) {
    if (ended) return;
    ended = true;
    world().destroy(&object());
    DesktopAdNetwork::instance().videoEnded(watched, failed);
  }
  void onDestroy() override {
    // Taken down with the world: the video is gone without a result.
    if (!ended) DesktopAdNetwork::instance().videoEnded(false, true);
  }

 private:
  bool ended = false;
};

void buildVideo(engine::World& world, const std::string& unit, double seconds, bool failed) {
  engine::Object* root = overlay::makeRoot(world, "RewardedVideo", overlay::kAdvertOrder);
  overlay::backdrop(root, Vec4(0.02f, 0.02f, 0.03f, 0.98f));
  auto* player = root->add<VideoOverlay>();
  // The floor of 0.01 keeps total above zero for the division in update.
  player->total = player->left = std::max(0.01, seconds);
  player->failed = failed;
  engine::Object* card = advertCard(root, failed ? "The video could not be loaded" : "Rewarded video", unit);
  player->card = card->get<engine::Image>();
  // A failed video gets no countdown or bar, so those pointers stay null, which is why update
  // tests them.
  if (!failed) {
    player->countdown = overlay::label(root, "txtVideoCountdown", ui::Place::at(Vec2(0, 1), Vec2(40, -28), Vec2(340, 56)),
                                       "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))), 30,
                                       overlay::kInk, engine::TextAnchor::MiddleLeft);
    overlay::label(root, "txtVideoHint", ui::Place::at(Vec2(0.5f, 0), Vec2(0, 64), Vec2(900, 40)),
                   "Close the video now and you lose the reward", 22, overlay::kMuted);
    engine::Image* bar = ui::makeImage(root, "VideoTrack", ui::Place::at(Vec2(0.5f, 0), Vec2(0, 36), Vec2(900, 10)),
                                       Vec4(1, 1, 1, 0.2f));
    player->progress =
        ui::makeImage(&bar->object(), "imgVideoProgress", ui::Place::fill(), overlay::kGold);
    player->progress->setType(engine::Image::Type::Filled);
    player->progress->setFillMethod(engine::Image::FillMethod::Horizontal);
    player->progress->setFillAmount(0);
  }
  // The close button and the back key share this handler. It holds the player weakly, so a press
  // after the overlay has gone does nothing.
  engine::Weak<VideoOverlay> self(player);
  auto close = [self] {
    if (VideoOverlay* p = self.get()) p->end(false);
  };
  overlay::closeButton(root, "btnCloseVideo")->onClick.addListener(close);
  overlay::onBack(root, close);
  videoRoot() = root;
}

}  // namespace

// Matches the exact lower-case names; any other text gives no value rather than a default fill.
std::optional<AdFill> adFillFromName(const std::string& name) {
  if (name == "ready") return AdFill::Ready;
  if (name == "none") return AdFill::None;
  if (name == "fail") return AdFill::Fail;
  return std::nullopt;
}

DesktopAdNetwork& DesktopAdNetwork::instance() {
  static DesktopAdNetwork n;
  return n;
}

void DesktopAdNetwork::reset() {
  // Destroying a video still on screen reaches videoEnded through onDestroy as a failure, so a
  // reset fires neither event.
  for (auto* w : {&interstitialRoot(), &bannerRoot(), &videoRoot()})
    if (engine::Object* o = w->get()) o->world().destroy(o);
  interstitialRoot() = {};
  bannerRoot() = {};
  videoRoot() = {};
  fill_ = AdFill::Ready;
  videoSeconds_ = 5;
  watchToEnd_ = true;
  pacing_ = {};
  // Only detaches the store: the day's count saved in it is left as it is, while the in-memory
  // count below is cleared.
  store_ = nullptr;
  startedAt_ = 0;
  lastInterstitialAt_ = -1;
  memoryDay_.clear();
  memoryCount_ = 0;
  initialized_ = false;
  units_ = {};
  rewardedShown_ = interstitialsShown_ = bannersShown_ = 0;
  videoShowing_ = false;
  bannerPosition_ = BannerPosition::Bottom;
  lastNetwork_.clear();
}

void DesktopAdNetwork::initialize(const AdUnits& units) {
  units_ = units;
  // A repeated call replaces the units but keeps the first start time, so it does not restart the
  // interstitial pacing.
  if (!initialized_) startedAt_ = engine::Time::realtimeSinceStartup();  // the session starts
  initialized_ = true;
}

double DesktopAdNetwork::sessionSeconds() const { return engine::Time::realtimeSinceStartup() - startedAt_; }

// The local calendar day as ten zero-padded characters. It is only compared for equality, to tell
// whether a saved count belongs to today.
std::string DesktopAdNetwork::today() {
  const engine::DateTime d = engine::Device::localNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// A count saved under another day reads as 0, so nothing has to run at midnight to clear it. A
// negative stored count also reads as 0.
int DesktopAdNetwork::rewardedToday() const {
  const std::string day = today();
  if (!store_) return memoryDay_ == day ? memoryCount_ : 0;
  return store_->getString(kRewardedDayKey) == day ? std::max(0, store_->getInt(kRewardedCountKey)) : 0;
}

void DesktopAdNetwork::countRewarded() {
  // Must be read before memoryDay_ changes. With 3 videos counted yesterday and no store, this
  // gives 1; setting the day first would make the old 3 look like today's and give 4.
  const int count = rewardedToday() + 1;
  memoryDay_ = today();
  memoryCount_ = count;
  if (!store_) return;
  store_->setString(kRewardedDayKey, memoryDay_);
  store_->setInt(kRewardedCountKey, count);
  store_->flush();
}

bool DesktopAdNetwork::isRewardedAdReady() {
  // Fail still counts as ready here, since that fill only shows itself once the advert is opened.
  if (!initialized_ || fill_ == AdFill::None || videoShowing_) return false;
  // The day's videos are served: none until tomorrow.
  return pacing_.rewardedPerDay <= 0 || rewardedToday() < pacing_.rewardedPerDay;
}

bool DesktopAdNetwork::isShowingRewardedAd() const { return videoShowing_; }

void DesktopAdNetwork::showRewardedAd() {
  if (!isRewardedAdReady()) return;
  ++rewardedShown_;
  // A video that plays counts toward the day, watched to its end or not; one that fails to
  // load was never an impression.
  if (pacing_.rewardedPerDay > 0 && fill_ == AdFill::Ready) countRewarded();
  // Set before either path below, because videoEnded ignores a call made while no video is
  // showing.
  videoShowing_ = true;
  engine::World* world = engine::World::current();
  // With no world to draw in, or a playable video of no length, the result is delivered inside
  // this call. This is where watchToEnd_ decides the outcome; an overlay video is decided by its
  // countdown or its close button.
  if (!world || (videoSeconds_ <= 0 && fill_ == AdFill::Ready)) {
    videoEnded(fill_ == AdFill::Ready && watchToEnd_, fill_ == AdFill::Fail);
    return;
  }
  buildVideo(*world, units_.rewarded, videoSeconds_, fill_ == AdFill::Fail);
}

void DesktopAdNetwork::videoEnded(bool watchedToEnd, bool failed) {
  if (!videoShowing_) return;
  // Cleared before the events fire, so a listener already sees the video as over and can request
  // another, and a second report of the same video is dropped.
  videoShowing_ = false;
  if (failed) return;
  if (watchedToEnd)
    rewardedAdCompleted.invoke(kDefaultNetwork, kDefaultPlacement);
  else
    rewardedAdSkipped.invoke(kDefaultNetwork, kDefaultPlacement);
}

bool DesktopAdNetwork::isInterstitialAdReady(const std::string& network, const std::string&) {
  if (!initialized_ || fill_ == AdFill::None || isShowingInterstitialAd()) return false;
  // Paced: none in the session's first minutes, then at most one every few minutes.
  const double now = sessionSeconds();
  if (now < pacing_.interstitialFirstSeconds) return false;
  // The test for a negative time lets the first advert through: with a 60 second interval, 10
  // seconds in, the starting -1 would otherwise count as an advert 11 seconds ago. One shown at
  // 150 with an interval of 180 allows the next from 330.
  if (lastInterstitialAt_ >= 0 && now - lastInterstitialAt_ < pacing_.interstitialIntervalSeconds) return false;
  // The Tessel network serves only when the game names a unit for it.
  return network != kTesselNetwork || !units_.tesselInterstitial.empty();
}

bool DesktopAdNetwork::isShowingInterstitialAd() const { return interstitialRoot().get() != nullptr; }

void DesktopAdNetwork::showInterstitialAd(const std::string& network, const std::string& placement) {
  if (!isInterstitialAdReady(network, placement)) return;
  ++interstitialsShown_;
  // Recorded before the world is looked up, so pacing and counts advance even when there is
  // nowhere to draw, and also for an advert that fails to load.
  lastInterstitialAt_ = sessionSeconds();
  lastNetwork_ = network;
  engine::World* world = engine::World::current();
  if (!world) return;
  engine::Object* root = overlay::makeRoot(*world, "Interstitial", overlay::kAdvertOrder);
  overlay::backdrop(root, Vec4(0.02f, 0.02f, 0.03f, 0.97f));
  const bool failed = fill_ == AdFill::Fail;
  advertCard(root, failed ? "This advert could not be loaded" : "Interstitial advert",
             network == kTesselNetwork ? units_.tesselInterstitial : units_.interstitial);
  engine::Weak<engine::Object> self(root);
  auto close = [self] {
    if (engine::Object* o = self.get()) o->world().destroy(o);
  };
  overlay::closeButton(root, "btnCloseInterstitial")->onClick.addListener(close);
  overlay::onBack(root, close);
  // This handle is what marks an interstitial as showing; destroying the root ends that state
  // without a separate flag.
  interstitialRoot() = root;
}

bool DesktopAdNetwork::bannerVisible() const {
  engine::Object* o = bannerRoot().get();
  return o && o->activeSelf();
}

void DesktopAdNetwork::showBannerAd(BannerPosition position) {
  // A banner that fails to load never appears.
  if (!initialized_ || fill_ != AdFill::Ready) return;
  engine::World* world = engine::World::current();
  if (!world) return;
  // Read before the root is created or activated, so moving a visible banner is not counted as
  // another one shown, while bringing back a hidden one is.
  const bool wasVisible = bannerVisible();
  engine::Object* root = bannerRoot().get();
  if (!root) {
    root = overlay::makeRoot(*world, "Banner", overlay::kBannerOrder);
    engine::Image* strip = ui::makeImage(root, "BannerStrip", ui::Place::centre(Vec2(0), Vec2(728, 90)), overlay::kCard);
    overlay::label(&strip->object(), "txtBanner", ui::Place::fill(Vec4(16, 0, 90, 0)),
                   "Advert  " + (units_.banner.empty() ? std::string("desktop test banner") : units_.banner), 26,
                   overlay::kGold);
    engine::Weak<engine::Object> self(root);
    // A strip beside the game, not a screen in front of it: as a phone's banner, it leaves the
    // back key to the game's dialogs (each of which takes the banner away as it closes).
    overlay::button(&strip->object(), "btnCloseBanner", ui::Place::at(Vec2(1, 0.5f), Vec2(-16, 0), Vec2(56, 56)), "X",
                    Vec4(0.3f, 0.32f, 0.38f, 0.95f), 26)
        ->onClick.addListener([self] {
          // Hides the banner but keeps its root, so the next show call reuses it.
          if (engine::Object* o = self.get()) o->setActive(false);
        });
    bannerRoot() = root;
  }
  bannerPosition_ = position;
  // The strip is 728 by 90 of the game's 1280 by 720 layout on every screen (its canvas scales
  // as the game's do: by the width on screens narrower than the layout, else by the height),
  // so the strip the game's screens keep clear for it is the strip it takes.
  if (auto* scaler = root->get<engine::CanvasScaler>()) {
    const float w = static_cast<float>(engine::Device::screenWidth()), h = static_cast<float>(engine::Device::screenHeight());
    // 0 follows the width and 1 the height. A 1024 by 768 screen has a ratio of 1.33, below 1.78,
    // and gets 0; 1920 by 1080 gets 1, as does a height of zero, which is tested before it can
    // divide.
    scaler->setMatchWidthOrHeight(h > 0 && w / h < 1280.0f / 720.0f ? 0.0f : 1.0f);
  }
  if (auto* strip = root->find("BannerStrip")) {
    // Used as the vertical anchor, 1 for the top edge and 0 for the bottom. It is applied on each
    // show, which is how a repeated call moves an existing banner.
    const float y = position == BannerPosition::Top ? 1.0f : 0.0f;
    ui::apply(ui::findRect(strip), ui::Place::at(Vec2(0.5f, y), Vec2(0, 0), Vec2(728, 90)));
  }
  if (!wasVisible) ++bannersShown_;
  root->setActive(true);
}

void DesktopAdNetwork::hideBannerAd() {
  if (engine::Object* o = bannerRoot().get()) o->setActive(false);
}

void DesktopAdNetwork::destroyBannerAd() {
  if (engine::Object* o = bannerRoot().get()) o->world().destroy(o);
  // Emptying the handle makes the next show build a new strip, with its label taken from the units
  // set by then.
  bannerRoot() = {};
}

}  // namespace platform
