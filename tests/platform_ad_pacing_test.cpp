// The desktop ad network served as a publisher's real units are: no interstitial in a
// session's first minutes and then at most one every few minutes, a day's worth of rewarded
// videos counted in the profile's store (across restarts, and new the next calendar day), and
// the test mode, which serves every request at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "platform/desktop_ad_network.h"

namespace {

using platform::AdPacing;
using platform::DesktopAdNetwork;

class AdPacingTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("highway-ad-pacing-" + std::to_string(getpid()));
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::World> world;
  int completed = 0, skipped = 0;
  uint32_t onCompleted = 0, onSkipped = 0;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    world = std::make_unique<engine::World>();
    engine::Device::setLocalNow(engine::DateTime{2026, 3, 14, 21, 30, 0});
    onCompleted = ads().rewardedAdCompleted.addListener([this](const std::string&, const std::string&) { ++completed; });
    onSkipped = ads().rewardedAdSkipped.addListener([this](const std::string&, const std::string&) { ++skipped; });
    startSession();
  }
  void TearDown() override {
    ads().reset();
    ads().rewardedAdCompleted.removeListener(onCompleted);
    ads().rewardedAdSkipped.removeListener(onSkipped);
    engine::Device::setLocalNow(std::nullopt);
    world.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }

  static DesktopAdNetwork& ads() { return DesktopAdNetwork::instance(); }
  // The game starts (again): the network starts a session on the profile's store, its videos
  // ending at once, watched to the end.
  void startSession(const AdPacing& pacing = {180, 180, 3}) {
    ads().reset();
    ads().setStore(store.get());
    ads().setPacing(pacing);
    ads().setVideoSeconds(0);
    ads().initialize({});
  }
  void after(double seconds) { world->frame(seconds); }
  // Shows an interstitial if one is ready, and the player closes it; whether one showed.
  bool interstitial(const std::string& network = platform::kDefaultNetwork) {
    const int before = ads().interstitialsShown();
    ads().showInterstitialAd(network, platform::kDefaultPlacement);
    if (engine::Object* shown = world->findByName("Interstitial")) world->destroy(shown);
    world->frame(0);
    return ads().interstitialsShown() > before;
  }
};

TEST_F(AdPacingTest, NoInterstitialInTheSessionsFirstMinutesThenOneEveryFew) {
  const struct {
    double at;  // seconds into the session
    bool shown;
  } requests[] = {{0, false}, {60, false}, {179, false}, {181, true},   {200, false},
                  {300, false}, {360, false}, {362, true}, {362.5, false}, {600, true}};
  double now = 0;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.at);
    after(r.at - now);
    now = r.at;
    EXPECT_EQ(interstitial(), r.shown);
  }
  EXPECT_EQ(ads().interstitialsShown(), 3);
}

TEST_F(AdPacingTest, TheEndOfRunNetworkIsPacedWithTheRest) {
  ads().initialize({"", "", "tessel_unit", ""});
  after(200);
  EXPECT_TRUE(interstitial(platform::kTesselNetwork));
  after(10);
  EXPECT_FALSE(interstitial(platform::kDefaultNetwork)) << "one interstitial per interval, whichever network";
  EXPECT_FALSE(interstitial(platform::kTesselNetwork));
}

TEST_F(AdPacingTest, ADaysRewardedVideosAreCountedAcrossRestartsAndRenewedTheNextDay) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ads().isRewardedAdReady()) << i;
    ads().showRewardedAd();
  }
  EXPECT_EQ(completed, 3);
  EXPECT_EQ(ads().rewardedToday(), 3);
  EXPECT_FALSE(ads().isRewardedAdReady()) << "the day's videos are served";
  ads().showRewardedAd();
  EXPECT_EQ(completed + skipped, 3) << "a request past the limit plays nothing and grants nothing";
  EXPECT_EQ(ads().rewardedShown(), 3);

  startSession();  // the game is started again the same evening
  EXPECT_FALSE(ads().isRewardedAdReady()) << "the count is the profile's, not the session's";

  engine::Device::setLocalNow(engine::DateTime{2026, 3, 15, 0, 5, 0});
  EXPECT_TRUE(ads().isRewardedAdReady()) << "a new day";
  ads().showRewardedAd();
  EXPECT_EQ(completed, 4);
  EXPECT_EQ(ads().rewardedToday(), 1);
  EXPECT_EQ(store->getString(DesktopAdNetwork::kRewardedDayKey), "2026-03-15");
}

TEST_F(AdPacingTest, AVideoThatPlaysCountsTowardTheDayWatchedOrNotOneThatFailsDoesNot) {
  ads().setVideoSeconds(30);
  ads().showRewardedAd();
  ASSERT_TRUE(ads().isShowingRewardedAd());
  ads().videoEnded(false, false);  // closed before its end
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(ads().rewardedToday(), 1) << "a real network counts the video it served";
  ads().setFill(platform::AdFill::Fail);
  ads().showRewardedAd();
  ASSERT_TRUE(ads().isShowingRewardedAd());
  ads().videoEnded(false, true);  // it could not be loaded
  EXPECT_EQ(ads().rewardedToday(), 1);
}

TEST_F(AdPacingTest, TheTestModeServesEveryRequestAtOnce) {
  startSession({});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(interstitial()) << i;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(ads().isRewardedAdReady()) << i;
    ads().showRewardedAd();
  }
  EXPECT_EQ(completed, 20);
  EXPECT_FALSE(store->hasKey(DesktopAdNetwork::kRewardedCountKey)) << "no limit, nothing to count";
}

}  // namespace
