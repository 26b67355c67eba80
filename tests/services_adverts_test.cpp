// Interstitials and banners at their moments in a race: every pause brings an interstitial
// and the top banner, each button of the pause screen takes the banner away, the end of a
// run prefers the Tessel network's interstitial, and test mode keeps banners away.
#include "game/core/game_manager.h"
#include "game/services/ads_manager.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

class AdvertsTest : public ScreensTest {
 protected:
  void crashAndWait() {
    engine::Object* t = world->create("traffic");
    t->setTag("AI");
    t->add<game::CarAI>()->speed = 5;
    car()->speed = 30;
    engine::Collision hit;
    hit.object = t;
    car()->onCollisionEnter(hit);
    seconds(2.05);
  }
};

TEST_F(AdvertsTest, APauseShowsAnInterstitialThenThePauseScreenUnderTheTopBanner) {
  startRace();
  tap("btnPause");
  EXPECT_TRUE(ads().isShowingInterstitial());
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

}  // namespace
}  // namespace screens_test
