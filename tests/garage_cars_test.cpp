// The car page: browsing with wrap, unlocking with coins and with videos, upgrades to the cap
// and the diamond levels, the paint shop (kept after a restart), and going on to the map page.
// The roster is the game's own: car 0 owned, car 1 owned from the start, car 2 for 6000 coins,
// car 3 for 3 videos, car 8 with a diamond top level of each figure.
#include <functional>

#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/race/play_share.h"
#include "game/screens/race/camera_rotate.h"
#include "game/ui/anim/unlock_ani.h"
#include "garage_fixture.h"

namespace {

using garage_test::GarageTest;

// Starts on car 0 of a roster whose last index is 9, so the taps walk 0, 9, 0, 1, 2 and cross the
// wrap once in each direction.
TEST_F(GarageTest, CarPageShowsTheCurrentCarOnItsStandAndBrowsesRound) {
  openGarage();
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(text("txtCarName"), carRec(0).CarnName());
  ASSERT_NE(page()->CurrCarObj, nullptr);
  EXPECT_EQ(page()->CurrCarObj->parent(), page()->CarPos) << "the car sits on the stand";
  EXPECT_EQ(text("txtSpeed"), "140");
  EXPECT_EQ(text("txtSpeedUpCoins"), std::to_string(carRec(0).NextSpeedPrice()));

  tap("btnPreCar");
  EXPECT_EQ(cars().currentCar, &carRec(9)) << "back from the first car: the last";
  EXPECT_EQ(text("txtCarName"), carRec(9).CarnName());
  tap("btnNextCar");
  EXPECT_EQ(cars().currentCar, &carRec(0)) << "on from the last: the first";
  tap("btnNextCar");
  tap("btnNextCar");
  EXPECT_EQ(cars().currentCar, &carRec(2));
  frames(2);
  int showroomCars = 0;
  // The list can still hold objects already marked destroyed, so the count skips them; a model
  // left behind by any of the four swaps would make it more than one.
  for (auto& o : world->objects())
    if (!o->destroyed() && o->get<game::PlayShare>()) ++showroomCars;
  EXPECT_EQ(showroomCars, 1) << "one car on the stand at a time";
}

// Buying car 2 (6000 coins): exactly enough buys it, one coin short buys nothing.
TEST_F(GarageTest, CoinUnlockTakesTheExactPriceAndRefusesOneCoinShort) {
  struct Case {
    int balance;
    bool bought;
  };
  // The refused case has to run first: both passes share one profile, and the second needs car 2
  // still locked.
  for (Case c : {Case{5999, false}, Case{6000, true}}) {
    SCOPED_TRACE(c.balance);
    // The first pass ends with car 2 current. Without this reset the two taps below would start
    // from there and overshoot car 2.
    cars().currentCar = &carRec(0);
    openGarage();
    // The balance is set as a difference from the current one, so it is exact whatever the
    // previous pass left behind.
    coins(c.balance);
    tap("btnNextCar");
    tap("btnNextCar");
    ASSERT_EQ(cars().currentCar, &carRec(2));
    EXPECT_TRUE(visible("objLock"));
    EXPECT_FALSE(visible("btnNext")) << "no way on with a locked car";
    EXPECT_EQ(text("txtCarCoinC"), "6000");
    EXPECT_FALSE(visible("txtCarCoinA")) << "a coin car shows no video price";
    tap("btnBuyCar");
    EXPECT_EQ(carRec(2).Locked(), !c.bought);
    EXPECT_EQ(profile().Coins(), c.bought ? 0 : 5999);
    EXPECT_EQ(offerShown(), !c.bought) << "too few coins: the free-coins offer";
    EXPECT_EQ(visible("objLock"), !c.bought);
    EXPECT_EQ(visible("btnNext"), c.bought);
    EXPECT_EQ(lastSound(), c.bought ? "sounds/buy" : "sounds/NoUse");
    if (c.bought) {
      // Cars 0 and 1 are owned from the start, so car 2 makes three.
      EXPECT_TRUE(game::Player::B_Richie_Rich_Bronze()) << "the third car owned";
      EXPECT_EQ(text("txtPlayerCoin"), "0");
    }
  }
  // The restart rebuilds the services from the saved profile. carRec() and profile() look their
  // service up on every call, so the checks below read the reloaded records.
  restartGame();
  EXPECT_FALSE(carRec(2).Locked()) << "the bought car is still owned after a restart";
  EXPECT_EQ(profile().Coins(), 0);
}

// The label shows the videos still to watch while AdNum() counts those watched, so with a price of
// 3 they go 3/0, then 2/1 after the first full video. The car stays locked at 1 left and opens on
// the next.
TEST_F(GarageTest, VideoCarCountsDownAndTheLastVideoUnlocksIt) {
  openGarage();
  for (int i = 0; i < 3; ++i) tap("btnNextCar");
  ASSERT_EQ(cars().currentCar, &carRec(3));
  EXPECT_EQ(text("txtCarCoinA"), "3");
  EXPECT_FALSE(visible("txtCarCoinC"));

  // The fixture sets videos to zero seconds, which complete at once. A length of five seconds
  // keeps this one on screen long enough for its close button to be tapped.
  platform::DesktopAdNetwork::instance().setVideoSeconds(5);
  tap("btnBuyCar");
  tap("btnCloseVideo");  // closed early: skipped
  EXPECT_EQ(text("txtCarCoinA"), "3") << "a skipped video counts for nothing";
  EXPECT_EQ(carRec(3).AdNum(), 0);
  platform::DesktopAdNetwork::instance().setVideoSeconds(0);
  tap("btnBuyCar");
  EXPECT_EQ(text("txtCarCoinA"), "2");
  EXPECT_EQ(carRec(3).AdNum(), 1) << "the skipped request's count is not added on top";
  tap("btnBuyCar");
  EXPECT_EQ(text("txtCarCoinA"), "1");
  EXPECT_TRUE(carRec(3).Locked());
  tap("btnBuyCar");
  EXPECT_FALSE(carRec(3).Locked());
  EXPECT_TRUE(page()->unLockAni->unlock) << "the padlock opens";
  EXPECT_FALSE(visible("objLock"));
  EXPECT_TRUE(visible("btnNext"));
  EXPECT_TRUE(game::Player::B_Richie_Rich_Bronze()) << "the third car owned, by videos";
  // Both properties matter: a group can be fully opaque and still refuse touches, so alpha and
  // interactable are checked for each of the four buttons.
  frames(40);  // its upgrades slide back into sight, with their prices
  for (engine::Button* up : {page()->btnUpSpeed, page()->btnUpAcc, page()->btnUpBrake, page()->btnUpFuel}) {
    auto* group = up->object().get<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->interactable());
  }
}

// Every way on to the maps from a locked car, in both garages: refused with "error", the toast
// that says why, and the buy button drawing the eye; the map page stays shut.
TEST_F(GarageTest, ALockedCarSaysWhyItCannotGoOnAndPointsAtItsBuyButton) {
  using game::GarageLayout;
  // The tabs are pressed through the UI, but "next" is called on the presenter because its button
  // is hidden for a locked car. The calls sit in lambdas so that page() and Instance are looked up
  // after openGarage() has loaded that row's layout.
  const struct {
    const char* name;
    GarageLayout layout;
    std::function<void()> goOn;
  } ways[] = {
      {"the map tab", GarageLayout::Tabbed, [this] { tap("_btnMap"); }},
      {"the mode tab", GarageLayout::Tabbed, [this] { tap("_btnModel"); }},
      {"next", GarageLayout::Tabbed, [this] { page()->OnBtnNextClick(); }},
      {"next, single screen", GarageLayout::SingleScreen, [] { game::CarMainViewPresenter::Instance->OnBtnNextClick(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    openGarage(way.layout);
    tap("btnNextCar");
    tap("btnNextCar");
    // Nothing here puts currentCar back to car 0 between passes, so the check is that the car
    // reached is locked, not which car it is.
    ASSERT_TRUE(cars().currentCar->Locked());
    way.goOn();
    EXPECT_EQ(lastToast(), game::CarTopUI::kUnlockFirst);
    EXPECT_EQ(lastSound(), "sounds/error");
    // Six frames land in the middle of the pulse, where the scale is above 1.05; the 60 further
    // down let it run out and return to 1.
    frames(6);
    engine::Object* buy = engine::ui::findWidget(*world, "btnBuyCar");
    ASSERT_NE(buy, nullptr);
    EXPECT_GT(buy->localScale().x, 1.05f) << "the buy button pulses";
    EXPECT_FALSE(visible("imgScene")) << "no map list for a locked car";
    frames(60);
    EXPECT_FLOAT_EQ(buy->localScale().x, 1) << "and settles back";
  }
}

// Car 0's top speed: five coin levels, then the cap; each level's price exactly, or refused.
TEST_F(GarageTest, UpgradesCostTheirLevelUpToTheCapAndRefuseBeyond) {
  openGarage();
  game::Car& comet = carRec(0);
  ASSERT_EQ(comet.level, 5);
  for (int level = 0; level < comet.level; ++level) {
    SCOPED_TRACE(level);
    // Read before buying, because the purchase raises the level and NextSpeedPrice() then answers
    // for the next one. The same number serves for the refusal at price - 1 and the sale at price.
    const int price = comet.NextSpeedPrice();
    EXPECT_EQ(text("txtSpeedUpCoins"), std::to_string(price));
    coins(price - 1);
    tap("btnUpSpeed");
    EXPECT_EQ(comet.SpeedLevel(), level) << "one coin short";
    EXPECT_EQ(profile().Coins(), price - 1);
    EXPECT_TRUE(offerShown());
    // Closes the offer so that the next level's offerShown() reports a new refusal, and so that
    // the check after the loop, that the cap brings no offer, starts from a closed window.
    game::MessageWindow::Instance->Hide();
    coins(price);
    tap("btnUpSpeed");
    EXPECT_EQ(comet.SpeedLevel(), level + 1) << "exactly enough";
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_EQ(lastSound(), "sounds/CarUp");
    EXPECT_EQ(text("txtSpeed"), game::CarPage::Shortest(comet.CurrentMaxSpeed()));
  }
  EXPECT_EQ(text("txtSpeedUpCoins"), "Max");
  EXPECT_TRUE(visible("imgMaxSpeed"));
  EXPECT_FALSE(visible("imgMaxBrake"));
  // Plenty of coins, so the refusal below comes from the cap and not from the balance; that is
  // also why no free-coins offer may appear.
  coins(100000);
  tap("btnUpSpeed");
  EXPECT_EQ(comet.SpeedLevel(), comet.level) << "nothing beyond the cap";
  EXPECT_EQ(profile().Coins(), 100000);
  EXPECT_EQ(lastSound(), "sounds/NoUse");
  EXPECT_FALSE(offerShown());

  restartGame();
  EXPECT_EQ(carRec(0).SpeedLevel(), carRec(0).level) << "levels are kept";
}

// Two refusals that differ: a diamond level ignores the press without a sound, while a locked
// car's upgrade answers with "sounds/NoUse". In both the coins stay at 100000, so lack of money is
// not the reason.
TEST_F(GarageTest, DiamondLevelsAndLockedCarsCannotBeUpgraded) {
  game::Car& phantom = carRec(8);
  // Unlocked and raised to one below its cap before the garage opens, so the next upgrade of each
  // figure is the top level, the one priced in diamonds.
  phantom.Locked(false);
  for (auto f : {game::CarFigure::Speed, game::CarFigure::Acc, game::CarFigure::Brake, game::CarFigure::Fuel})
    phantom.Level(f, phantom.level - 1);
  openGarage();
  coins(100000);
  for (int i = 0; i < 8; ++i) tap("btnNextCar");
  ASSERT_EQ(cars().currentCar, &phantom);
  EXPECT_EQ(text("txtSpeedUpCoins"), "\u25C6 50") << "a diamond level says so";
  std::string before = lastSound();
  tap("btnUpSpeed");
  EXPECT_EQ(phantom.SpeedLevel(), phantom.level - 1);
  EXPECT_EQ(profile().Coins(), 100000);
  EXPECT_EQ(lastSound(), before) << "the press has no effect at all";
  EXPECT_FALSE(offerShown());

  tap("btnNextCar");  // car 9, locked
  ASSERT_TRUE(carRec(9).Locked());
  frames(20);
  // Its upgrade buttons have slid out of sight and take no touch; the upgrade itself refuses.
  EXPECT_FALSE(engine::ui::click(*world, "btnUpAcc").empty()) << "out of reach on a locked car";
  // The button cannot be reached, so the handler is called directly to show that it checks the
  // lock itself and does not rely on the button being hidden.
  page()->OnBtnUpAccClick();
  EXPECT_EQ(carRec(9).AccLevel(), 0);
  EXPECT_EQ(profile().Coins(), 100000);
  EXPECT_EQ(lastSound(), "sounds/NoUse");
}

TEST_F(GarageTest, PaintCostsAThousandAndIsTheCarsPaintAfterARestartAndInTheRace) {
  openGarage();
  // Held by value, so it still is the original paint after the car's colour changes.
  const engine::Vec4 own = carRec(0).Color();
  tap("btnColor");
  EXPECT_TRUE(page()->InColorMode());
  EXPECT_TRUE(visible("btnBack"));
  EXPECT_FALSE(visible("btnNextCar")) << "no browsing while painting";
  EXPECT_TRUE(page()->cameraRotate->setTarget) << "the camera turns to the paint view";

  // The car's own paint is not for sale again.
  coins(5000);
  tap("btnApplyColor");
  EXPECT_EQ(profile().Coins(), 5000);

  tap("btnColor6");  // white
  // Taken from the swatch itself, so the test follows the palette. It is a copy because the
  // restart below destroys the page and its buttons.
  const engine::Vec4 white = page()->btnColors[6]->image()->color();
  EXPECT_EQ(page()->playShare->BodyColor(), white) << "the car shows the paint on trial";
  EXPECT_TRUE(visible("imgColorSelect"));
  coins(999);
  tap("btnApplyColor");
  EXPECT_EQ(profile().Coins(), 999);
  EXPECT_TRUE(offerShown()) << "one coin short: the free-coins offer";
  EXPECT_TRUE(page()->InColorMode()) << "and still painting";
  // The trial paint is on the shown model; the car's record changes only when the paint is paid
  // for.
  EXPECT_EQ(carRec(0).Color(), own);
  game::MessageWindow::Instance->Hide();

  coins(1000);
  tap("btnApplyColor");
  EXPECT_EQ(profile().Coins(), 0);
  EXPECT_EQ(carRec(0).Color(), white);
  EXPECT_FALSE(page()->InColorMode()) << "back to browsing";
  EXPECT_FALSE(visible("btnBack"));
  EXPECT_TRUE(visible("btnNext"));
  EXPECT_FALSE(page()->cameraRotate->setTarget);

  restartGame();
  EXPECT_EQ(carRec(0).Color(), white) << "the bought paint survives a restart";
  race(0);
  auto* share = car()->object().get<game::PlayShare>();
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->BodyColor(), white) << "and the race's car wears it";
}

// Trying a paint touches both the model on the stand and the manager's currentColor, so both must
// return to the car's own paint when Back is pressed without applying.
TEST_F(GarageTest, LeavingPaintWithoutBuyingPutsTheOwnPaintBack) {
  openGarage();
  const engine::Vec4 own = carRec(0).Color();
  tap("btnColor");
  tap("btnColor3");
  tap("btnBack");
  EXPECT_FALSE(page()->InColorMode());
  EXPECT_EQ(page()->playShare->BodyColor(), own);
  EXPECT_EQ(cars().currentColor, own);

  // A locked car cannot be painted: "error" and the unlock button shakes.
  tap("btnNextCar");
  tap("btnNextCar");
  // Two steps on from car 0 is car 2, still locked on this fresh profile.
  tap("btnColor");
  EXPECT_FALSE(page()->InColorMode());
  EXPECT_EQ(lastSound(), "sounds/error");
}

// Car 0 is owned, so Next is visible and goes through. The stand's car is a world object apart
// from the page's widgets, so its container is checked separately from the page's buttons.
TEST_F(GarageTest, NextGoesOnToTheMapListWithTheCarPageOutOfTheWay) {
  openGarage();
  tap("btnNext");
  frames(30);
  ASSERT_TRUE(mapPage()->Shown());
  EXPECT_TRUE(visible("imgScene"));
  EXPECT_FALSE(visible("btnNextCar")) << "the car page gives way";
  EXPECT_FALSE(named("CarContainer")->activeSelf()) << "and so does the car on its stand";
  EXPECT_EQ(text("txtBiaoTi"), "MAP SELECTION");
}

}  // namespace
