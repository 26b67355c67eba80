// Rewarded videos and their rewards: what a video watched to the end grants, what a skipped,
// missing or failed one leaves pending, replaced requests, and the host side's reward messages.
#include "game/core/game_context.h"
#include "game/services/ads_manager.h"
#include "platform/dispatcher.h"
#include "platform/notice.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// A plain object on the test's stack, not part of any scene. It counts its refreshes, so a reward
// told twice would show as 2.
struct CoinsScreen : game::IGetCoinsUpdate {
  int refreshed = 0;
  bool withEffect = false;
  void UpdateCoins(bool showParticel) override {
    // The count and the effect flag are kept apart: the flag holds only what the latest refresh
    // asked for.
    ++refreshed;
    withEffect = showParticel;
  }
};

class RewardTest : public ScreensTest {
 protected:
  // Looks the context up anew at each use, so no test holds on to an old one. The game's services
  // must be running.
  game::GameContext& context() { return *game::GameContext::gameContext; }
  int coins() { return game::PlayerManager::Instance->Coins(); }
  std::string lastNotice() { return platform::Notice::shown().empty() ? "" : platform::Notice::shown().back(); }
  // The stand-in's video plays for its second of real time and ends by itself.
  void watchToTheEnd() { seconds(1.1); }
  void closeEarly() {
    // Well before the end of the one-second video, so the close button counts as quitting it.
    seconds(0.3);
    tap("btnCloseVideo");
  }
};

TEST_F(RewardTest, FreeCoinsWatchedToTheEndAddThreeThousandOnce) {
  CoinsScreen screen;
  int callbacks = 0;
  // The tests compare with the balance before the video, so they do not depend on what a new
  // profile starts with.
  const int before = coins();
  // The request registers the reward type, the callback and the screen, then opens the video. The
  // end of the video acts on these three and clears them.
  context().WatchVedio(game::AdGetType::GetCoinInGrage, [&] { ++callbacks; }, &screen);
  EXPECT_TRUE(visible("RewardedVideo"));
  EXPECT_EQ(context().adGetType, game::AdGetType::GetCoinInGrage) << "pending while the video plays";
  EXPECT_EQ(coins(), before);
  watchToTheEnd();
  EXPECT_FALSE(visible("RewardedVideo"));
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_EQ(lastNotice(), "+3000");
  EXPECT_EQ(screen.refreshed, 1);
  EXPECT_TRUE(screen.withEffect) << "the coin balance refreshes with its effect";
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(context().adGetType, game::AdGetType::None);
  EXPECT_EQ(analytics("ShowRewarded"), 1);
  EXPECT_EQ(analytics("AddCoins"), 1);

  // Nothing is left to run twice: a later completed video with nothing pending grants nothing.
  game::AdsManager::GetFreeCoins();
  // The video does play to its end; it grants nothing because the first one cleared the type, the
  // callback and the screen.
  watchToTheEnd();
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_EQ(screen.refreshed, 1);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(RewardTest, ASkippedCarVideoThenACompletedCoinsVideoGrantsTheCoinsAndCountsTheCar) {
  CoinsScreen screen;
  int carVideos = 0;
  const int before = coins();
  context().WatchVedio(game::AdGetType::GetCar, [&] { ++carVideos; }, &screen);
  closeEarly();
  EXPECT_EQ(lastNotice(), "You lost the reward. Because you quit the reward video");
  EXPECT_EQ(carVideos, 0);
  EXPECT_EQ(context().adGetType, game::AdGetType::GetCar) << "the skipped reward stays pending";
  EXPECT_EQ(screen.refreshed, 0) << "a car request registers no coin screen";

  // The free-coins request replaces the type; without a callback of its own the car's stays.
  context().WatchVedio(game::AdGetType::GetCoinInGrage, nullptr, &screen);
  // What completes here is a mixture: the type and the screen come from the coins request, the
  // callback from the car request. One ending adds 3000, refreshes the screen and runs the car's
  // callback.
  watchToTheEnd();
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_EQ(carVideos, 1) << "the car's callback, still registered, counts one video";
  EXPECT_EQ(screen.refreshed, 1);
  EXPECT_EQ(context().adGetType, game::AdGetType::None);
}

TEST_F(RewardTest, AVideoWithNothingPendingRunsOnlyWhatIsStillRegistered) {
  int callbacks = 0;
  context().WatchVedio(game::AdGetType::GetMap, [&] { ++callbacks; }, nullptr);
  // The video is already playing, so this takes away only the type and leaves the callback
  // registered.
  context().adGetType = game::AdGetType::None;  // as after a reward granted elsewhere
  const int before = coins();
  watchToTheEnd();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(callbacks, 1);
  // Neither count can be negative, so a sum of 0 means that neither event was sent.
  EXPECT_EQ(analytics("AddCoins") + analytics("GetLife"), 0);
}

TEST_F(RewardTest, NoVideoOrAFailedLoadGrantsNothingAndLeavesTheRewardPending) {
  CoinsScreen screen;
  const int before = coins();
  // The two kinds of missing video differ: with None no video is claimed and nothing opens, with
  // Fail one is claimed and its screen opens but never finishes.
  ads().setFill(platform::AdFill::None);
  EXPECT_FALSE(game::AdsManager::IsReady());
  context().WatchVedio(game::AdGetType::GetCoinInGrage, nullptr, &screen);
  EXPECT_FALSE(visible("RewardedVideo")) << "nothing to show: the player is told nothing";
  EXPECT_TRUE(platform::Notice::shown().empty());

  ads().setFill(platform::AdFill::Fail);
  EXPECT_TRUE(game::AdsManager::IsReady()) << "the network claims a video";
  // GetFreeCoins() only shows a video and registers nothing, so the type and the screen of the
  // request above are still the pending ones.
  game::AdsManager::GetFreeCoins();
  ASSERT_TRUE(visible("RewardedVideo"));
  // Three times the length of a normal video, so a failed one that ended by itself would be
  // noticed.
  seconds(3);
  EXPECT_TRUE(visible("RewardedVideo")) << "a video that failed to load waits for its close button";
  tap("btnCloseVideo");
  EXPECT_EQ(coins(), before);
  EXPECT_TRUE(platform::Notice::shown().empty()) << "a failure is not the skipped-video message";
  EXPECT_EQ(context().adGetType, game::AdGetType::GetCoinInGrage);

  ads().setFill(platform::AdFill::Ready);
  game::AdsManager::GetFreeCoins();
  watchToTheEnd();
  EXPECT_EQ(coins(), before + 3000) << "the next completed video grants the pending reward";
  EXPECT_EQ(screen.refreshed, 1);
}

TEST_F(RewardTest, HostRewardMessagesGrantThePendingRewardWithoutAnalytics) {
  struct Case {
    const char* message;
    bool grants;
  };
  // The message has to match as a whole: longer names such as "AdmobFullOpened" grant nothing, and
  // neither does "reward" in lower case.
  for (Case c : {Case{"AdmobReward", true}, Case{"TesselAdsReward", true}, Case{"ChartboostAdsReward", true},
                 Case{"Reward", true}, Case{"AdmobFullOpened", false}, Case{"NotAdmobFull", false},
                 Case{"reward", false}, Case{"", false}}) {
    ads().setFill(platform::AdFill::None);  // the host's own network played the video
    CoinsScreen screen;
    context().WatchVedio(game::AdGetType::GetCoinInGrage, nullptr, &screen);
    // Notices from the previous round would otherwise be taken for this round's.
    platform::Notice::reset();
    const int before = coins();
    platform::DesktopHost::instance().sendMessage(c.message);
    EXPECT_EQ(coins(), before) << "delivered between frames, not at once";
    frame();
    EXPECT_EQ(coins(), before + (c.grants ? 3000 : 0)) << c.message;
    EXPECT_EQ(screen.refreshed, c.grants ? 1 : 0) << c.message;
    EXPECT_EQ(context().adGetType, c.grants ? game::AdGetType::None : game::AdGetType::GetCoinInGrage) << c.message;
    EXPECT_EQ(lastNotice(), c.grants ? "+3000" : "") << "coins are told however they came: " << c.message;
    // After a message that grants nothing the request is still pending. It is cleared by hand, and
    // the screen's pointer with it, because the screen is destroyed at the end of the round.
    context().adGetType = game::AdGetType::None;
    context().getCoinsUpdate = nullptr;
  }
  EXPECT_EQ(analytics("AddCoins"), 0) << "no analytics events for host rewards";
}

// A coin screen of a scene: it may be gone before the pending reward is granted.
struct CoinsPanel : engine::Component, game::IGetCoinsUpdate {
  // Static, because the panel is already destroyed when the test reads the count.
  static inline int refreshed = 0;
  void UpdateCoins(bool) override { ++refreshed; }
};

TEST_F(RewardTest, AScreenGoneWithItsSceneIsNotToldButTheCoinsStillCome) {
  CoinsPanel::refreshed = 0;
  engine::Object* page = world->create("CoinsPage");
  context().WatchVedio(game::AdGetType::GetCoinInGrage, nullptr, page->add<CoinsPanel>());
  // Quitting the video leaves the reward pending with the panel still registered, which is the
  // situation to test.
  closeEarly();
  world->destroy(page);
  // The frame lets the destruction take full effect before the next video is asked for.
  frame();
  const int before = coins();
  game::AdsManager::GetFreeCoins();
  watchToTheEnd();
  EXPECT_EQ(coins(), before + 3000);
  EXPECT_EQ(CoinsPanel::refreshed, 0);
}

TEST_F(RewardTest, AHostRewardWhileTheContinueIsPendingContinuesTheRun) {
  startRace();
  crashAndWait();
  // The video opens but cannot complete, so only the host's message can bring the run back.
  ads().setFill(platform::AdFill::Fail);
  tap("btnFree");
  EXPECT_EQ(context().adGetType, game::AdGetType::GetLifeInGame);
  platform::DesktopHost::instance().sendMessage("TesselAdsReward");
  frame();
  EXPECT_FALSE(game::GameMgr::Instance->over) << "the run goes on";
  EXPECT_FALSE(over()->UIGameObject->activeSelf());
  // The continue follows the same rule as the coins: a reward from the host sends no event.
  EXPECT_EQ(analytics("GetLife"), 0);
}

}  // namespace
}  // namespace screens_test
