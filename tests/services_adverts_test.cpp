// Interstitials and banners at their moments in a race: every pause brings an interstitial
// and the top banner, each button of the pause screen takes the banner away, the end of a
// run prefers the Tessel network's interstitial, and test mode keeps banners away. The back
// key goes to the advert in front, never to the screens under it.
#include <functional>

#include "engine/input/input.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"
#include "platform/desktop_game_services.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

class AdvertsTest : public ScreensTest {
 protected:
  void key(engine::Key k) {
    engine::Input::setKey(k, true);
    frame();
    engine::Input::setKey(k, false);
    frame();
  }
};

TEST_F(AdvertsTest, APauseShowsAnInterstitialThenThePauseScreenUnderTheTopBanner) {
  startRace();
  tap("btnPause");
  EXPECT_TRUE(ads().isShowingInterstitialAd());
  EXPECT_EQ(analytics("ShowInterstitial"), 1);
  EXPECT_TRUE(pause()->PageShown()) << "the pause screen opens at once, under the advert";
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_EQ(ads().bannerPosition(), platform::BannerPosition::Top);
  EXPECT_FALSE(ui::click(*world, "btnResume").empty()) << "the interstitial covers the screen";
  tap("btnCloseInterstitial");
  tap("btnResume");
  EXPECT_FALSE(ads().bannerVisible());
}

TEST_F(AdvertsTest, EveryPauseButtonHidesTheBannerFirst) {
  startRace();
  pauseRace();
  // A walk through both pages of the pause screen, the banner shown again before each press.
  for (const char* button : {"btnShowSet", "btnMirrors", "btnSound", "btnCloseSet", "btnResume"}) {
    game::AdsManager::ShowUPBanner();
    ASSERT_TRUE(ads().bannerVisible());
    tap(button);
    EXPECT_FALSE(ads().bannerVisible()) << button;
  }
}

TEST_F(AdvertsTest, TheEndOfARunPrefersTheTesselInterstitial) {
  startRace();
  crashAndWait();
  tap("btnCancel");
  EXPECT_EQ(ads().lastInterstitialNetwork(), platform::kTesselNetwork);
  EXPECT_EQ(analytics("ShowTesselInterstitial"), 1);
  EXPECT_TRUE(visible("imgOver")) << "the results open under it";
  tap("btnCloseInterstitial");

  // Without a Tessel unit, any interstitial will do.
  platform::AdUnits units = ads().units();
  units.tesselInterstitial.clear();
  ads().initialize(units);
  tap("btnRestart");
  frame();
  ASSERT_NE(rules(), nullptr);
  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  crashAndWait();
  tap("btnCancel");
  EXPECT_EQ(ads().lastInterstitialNetwork(), platform::kDefaultNetwork);
  EXPECT_EQ(analytics("ShowTesselElse"), 1);
}

TEST_F(AdvertsTest, BannersStayAwayInTestModeAndWithoutFill) {
  game::GameManager::SetTestMode(true);
  game::AdsManager::ShowBanner();
  EXPECT_FALSE(ads().bannerVisible());
  game::GameManager::SetTestMode(false);
  game::AdsManager::ShowBanner();
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_EQ(ads().bannerPosition(), platform::BannerPosition::Bottom);
  tap("btnCloseBanner");
  EXPECT_FALSE(ads().bannerVisible()) << "the player may close it";
  game::AdsManager::DestroyBanner();
  ads().setFill(platform::AdFill::Fail);
  game::AdsManager::ShowUPBanner();
  EXPECT_FALSE(ads().bannerVisible()) << "a banner that fails to load never shows";
  EXPECT_EQ(ads().bannersShown(), 1);
}

// Each of the phone's screens that can be in front of the paused race keeps every key press
// from the race; Escape closes it and the pause screen under it stays.
TEST_F(AdvertsTest, EscapeClosesTheScreenInFrontAndGoesNoFurther) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<bool()> showing;
  };
  auto& services = platform::DesktopGameServices::instance();
  const Case cases[] = {
      {"interstitial", [] { ads().showInterstitialAd(platform::kDefaultNetwork, platform::kDefaultPlacement); },
       [] { return ads().isShowingInterstitialAd(); }},
      {"rewarded video", [] { ads().showRewardedAd(); }, [] { return ads().isShowingRewardedAd(); }},
      {"leaderboards",
       [&services] {
         services.setAskOnSignIn(false);
         services.signIn();
         services.showLeaderboardUI();
       },
       [&services] { return services.isShowingLeaderboards(); }},
  };
  startRace();
  pauseRace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    ASSERT_TRUE(c.showing());
    key(engine::Key::P);
    EXPECT_TRUE(c.showing());
    EXPECT_TRUE(pause()->PageShown()) << "P under the screen does not resume";
    key(engine::Key::Escape);
    EXPECT_FALSE(c.showing());
    EXPECT_TRUE(pause()->PageShown()) << "the key stopped at the screen in front";
    EXPECT_TRUE(frozen());
  }
  ASSERT_TRUE(ads().bannerVisible());
  key(engine::Key::Escape);
  EXPECT_FALSE(pause()->PageShown()) << "a banner is beside the game, not in front: Escape resumes";
}

TEST_F(AdvertsTest, EscapeOnTheContinueVideoClosesItEarlyAndGrantsNothing) {
  startRace();
  crashAndWait();
  tap("btnFree");
  ASSERT_TRUE(ads().isShowingRewardedAd());
  key(engine::Key::Escape);
  EXPECT_FALSE(ads().isShowingRewardedAd());
  EXPECT_EQ(text("txtNotice"), "You lost the reward. Because you quit the reward video");
  EXPECT_EQ(analytics("GetLife"), 0);
  EXPECT_TRUE(visible("btnFree")) << "the crash box still offers the continue";
}

}  // namespace
}  // namespace screens_test
