// The map and mode page: unlocking maps with coins and with videos, selecting maps and modes,
// the key cost of mode No, and starting the run through the fade and the loading picture.
// The game's maps: map 0 open, map 1 for 5000 coins, map 2 for 3 videos, map 3 for 20000.
#include "engine/ui/graphic.h"
#include "game/profile/run_entry.h"
#include "game/screens/garage/load_img.h"
#include "garage_fixture.h"

namespace {

using garage_test::GarageTest;
namespace ui = engine::ui;

class MapPageTest : public GarageTest {
 protected:
  void openMaps() {
    openGarage();
    tap("btnNext");
    frames(30);
  }
  void openModes() {
    openMaps();
    tap("btnNext");
    frames(30);
  }
  // Presses play and waits for the fade, the bar and the race scene's first frame.
  bool playUntilRace(int maxFrames = 600) {
    tap("btnPlay");
    closeInterstitial();
    for (int i = 0; i < maxFrames; ++i) {
      if (world->activeScene().rfind("Play", 0) == 0) return true;
      frames(1);
    }
    return false;
  }
};

TEST_F(MapPageTest, CoinMapTakesTheExactPriceRefusesOneShortAndStaysOpen) {
  struct Case {
    int balance;
    bool bought;
  };
  for (Case c : {Case{4999, false}, Case{5000, true}}) {
    SCOPED_TRACE(c.balance);
    openMaps();
    coins(c.balance);
    EXPECT_TRUE(visible("btnLocked1"));
    EXPECT_EQ(text("txtMapPricesCoin1"), "5000");
    tap("btnLocked1");
    EXPECT_EQ(map(1).Locked(), !c.bought);
    EXPECT_EQ(profile().Coins(), c.bought ? 0 : 4999);
    EXPECT_EQ(offerShown(), !c.bought);
    EXPECT_EQ(visible("btnLocked1"), !c.bought);
    EXPECT_EQ(maps().currentMap, c.bought ? &map(1) : &map(0)) << "a bought map is current at once";
    if (c.bought) {
      EXPECT_EQ(lastSound(), "sounds/buy");
    }
  }
  restartGame();
  EXPECT_FALSE(map(1).Locked()) << "still open after a restart";
  EXPECT_EQ(maps().currentMap, &map(0)) << "but the current map is not kept";
}

TEST_F(MapPageTest, VideoMapOpensOnItsLastVideo) {
  openMaps();
  EXPECT_EQ(text("txtMapPricesAd2"), "3");
  EXPECT_FALSE(visible("txtMapPricesCoin2"));
  tap("btnLocked2");
  EXPECT_EQ(text("txtMapPricesAd2"), "2");
  tap("btnLocked2");
  EXPECT_EQ(text("txtMapPricesAd2"), "1");
  EXPECT_TRUE(map(2).Locked());
  EXPECT_EQ(maps().currentMap, &map(0));
  tap("btnLocked2");
  EXPECT_FALSE(map(2).Locked());
  EXPECT_EQ(maps().currentMap, &map(2));
  EXPECT_FALSE(visible("btnLocked2"));
  frames(40);
  auto* up = named("LockHolder2")->find("Up")->get<engine::RectTransform>();
  EXPECT_FLOAT_EQ(up->sizeDelta().y, 33.3f) << "the lock bars open";
}

TEST_F(MapPageTest, OnlyOpenMapsAreSelectedAndEachMapKeepsItsMode) {
  map(1).Locked(false);
  openMaps();
  tap("Name");  // the open map 0's card
  tap("btnMap1");
  EXPECT_EQ(maps().currentMap, &map(1));
  // Map 3 is locked: its card (below its lock cover) selects nothing.
  ASSERT_EQ(ui::click(*world, "btnMap3/Name"), "");
  frames(1);
  EXPECT_EQ(maps().currentMap, &map(1));
  EXPECT_EQ(lastSound(), "sounds/ButtonClick");

  tap("btnNext");
  tap("btnType2");
  EXPECT_EQ(map(1).type, game::ModeType::Timer);
  mapPage()->ShowScene(false);
  tap("btnMap0");
  EXPECT_EQ(map(0).type, game::ModeType::One);
  tap("btnMap1");
  EXPECT_EQ(map(1).type, game::ModeType::Timer) << "the mode chosen for map 1 is remembered";
}

TEST_F(MapPageTest, ModeListShowsTheBestScoresAndTheKeys) {
  profile().Score0(1200);
  profile().Score1(3400);
  profile().Score2(560);
  profile().AddTickets(2 - profile().Tickets());
  openModes();
  EXPECT_EQ(text("txtBiaoTi"), "MODE SELECTION");
  EXPECT_EQ(text("txtTypeScore0"), "1200");
  EXPECT_EQ(text("txtTypeScore1"), "3400");
  EXPECT_EQ(text("txtTypeScore2"), "560");
  EXPECT_EQ(text("txtTickets"), "2");
}

// Mode No costs one key: with none, "Key Not Enough..." and no run; with one, the run loads and
// the key is gone; a second press while it loads pays nothing more.
TEST_F(MapPageTest, ModeNoCostsItsKeyAndNeverLoadsWithout) {
  profile().AddTickets(-profile().Tickets());
  openModes();
  tap("btnType3");
  tap("btnPlay");
  EXPECT_TRUE(platform::DesktopAdNetwork::instance().isShowingInterstitialAd()) << "the interstitial is asked for all the same";
  closeInterstitial();
  EXPECT_EQ(lastToast(), "Key Not Enough...");
  EXPECT_EQ(profile().Tickets(), 0);
  frames(120);
  EXPECT_EQ(world->activeScene(), "Garage");
  EXPECT_FALSE(named("load")->activeSelf()) << "no fade, no loading picture";

  profile().AddTickets(2);
  ASSERT_TRUE(playUntilRace());
  EXPECT_EQ(world->activeScene(), "Play0");
  EXPECT_EQ(profile().Tickets(), 1) << "one key for the run";
  EXPECT_EQ(maps().currentMap->type, game::ModeType::No);
}

TEST_F(MapPageTest, PlayPaysOnceAndGoesThroughTheFadeAndTheLoadingPicture) {
  profile().AddTickets(3 - profile().Tickets());
  openModes();
  tap("btnType3");
  tap("btnPlay");
  closeInterstitial();
  EXPECT_NE(ui::click(*world, "btnPlay").find("is covered"), std::string::npos) << "the fade takes the touches";
  mapPage()->OnBtnPlayClick();  // and a press by other means pays nothing more
  EXPECT_EQ(profile().Tickets(), 2);
  EXPECT_TRUE(named("imgFade")->activeSelf());
  frames(62);
  auto* loader = named("imgLoadPicture")->get<game::LoadImg>();
  ASSERT_TRUE(loader->object().activeInHierarchy()) << "the loading picture after the one-second fade";
  EXPECT_EQ(text("txtLoadMapName"), map(0).MapName());
  int last = loader->mProgress;
  for (int i = 0; i < 200 && world->activeScene() == "Garage"; ++i) {
    EXPECT_GE(loader->mProgress, last) << "the bar never moves back";
    EXPECT_LE(loader->mProgress - last, 1) << "nor faster than a percent a frame";
    last = loader->mProgress;
    frames(1);
  }
  EXPECT_EQ(world->activeScene(), "Play0");
  EXPECT_EQ(profile().Tickets(), 2) << "the second press paid nothing";
}

TEST_F(MapPageTest, ALockedMapLeftCurrentByTheCommandLineNeverRacesFromTheGarage) {
  maps().currentMap = &map(3);  // as a developer race on map 3 leaves it
  openModes();
  EXPECT_EQ(maps().currentMap, &map(0)) << "the page falls back to an open map";
  maps().currentMap = &map(3);
  tap("btnPlay");
  closeInterstitial();
  frames(120);
  EXPECT_EQ(world->activeScene(), "Garage") << "a locked map does not race";
  EXPECT_EQ(lastSound(), "sounds/error");
}

}  // namespace
