// The single-screen garage: chosen by the stored setting or for one run, its paint button that
// toggles, its back button that leaves paint first and the garage second, and its own way to
// the map page and back.
#include "game/race/play_share.h"
#include "game/screens/garage/car_main_view_presenter.h"
#include "garage_fixture.h"

namespace {

using game::GarageLayout;
using game::GarageLayoutChoice;
using garage_test::GarageTest;

TEST_F(GarageTest, TheLayoutIsTheStoredSettingUnlessARunOverridesIt) {
  EXPECT_EQ(GarageLayoutChoice::Current(), GarageLayout::Tabbed) << "tabbed on a fresh profile";
  GarageLayoutChoice::Store(GarageLayout::SingleScreen);
  EXPECT_EQ(GarageLayoutChoice::Current(), GarageLayout::SingleScreen);
  GarageLayoutChoice::Override(GarageLayout::Tabbed);
  EXPECT_EQ(GarageLayoutChoice::Current(), GarageLayout::Tabbed) << "the command line wins for its run";
  // The override has to go before the restart: restartGame leaves it alone, and while one is set
  // it wins over the stored setting, so the last check would not reach the value read back from
  // the reopened profile.
  GarageLayoutChoice::Override(std::nullopt);
  restartGame();
  EXPECT_EQ(GarageLayoutChoice::Current(), GarageLayout::SingleScreen) << "the setting is kept";
  EXPECT_EQ(GarageLayoutChoice::FromName("single"), GarageLayout::SingleScreen);
  // Names match by exact case, and an unknown one gives nullopt rather than a default layout.
  EXPECT_EQ(GarageLayoutChoice::FromName("Single"), std::nullopt);
}

TEST_F(GarageTest, SingleScreenGaragePaintsTogglesAndLeavesPaintBeforeTheGarage) {
  openGarage(GarageLayout::SingleScreen);
  auto* garage = game::CarMainViewPresenter::Instance;
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(game::CarsViewPresenter::Instance, nullptr) << "no tabbed car page in this layout";
  EXPECT_EQ(text("txtCarName"), carRec(0).CarnName());
  EXPECT_TRUE(visible("btnBack"));

  tap("btnColor");
  EXPECT_TRUE(garage->InColorMode());
  tap("btnColor");
  EXPECT_FALSE(garage->InColorMode()) << "a second press leaves colour mode";

  // Colour mode is entered a third time, now with a colour tried on but not bought, so the back
  // press has something to undo.
  tap("btnColor");
  tap("btnColor2");
  tap("btnBack");
  EXPECT_FALSE(garage->InColorMode());
  EXPECT_EQ(world->activeScene(), "Garage") << "back in colour mode never leaves the garage";
  EXPECT_EQ(garage->playShare->BodyColor(), carRec(0).Color()) << "and takes the trial paint off";

  tap("btnBack");
  // tap runs just one frame; the change of scene gets ten more before it is checked.
  frames(10);
  EXPECT_EQ(world->activeScene(), "Start") << "a second back leaves for the title";
}

TEST_F(GarageTest, SingleScreenGarageBuysAndGoesOnToItsMapPageAndBack) {
  openGarage(GarageLayout::SingleScreen);
  // Exactly the price of the first brake level: 300 - 300 leaves 0, so the second press cannot be
  // paid and brings up the offer.
  coins(300);
  tap("btnUpBrake");
  EXPECT_EQ(carRec(0).BrakeLevel(), 1);
  EXPECT_EQ(profile().Coins(), 0);
  tap("btnUpBrake");
  EXPECT_TRUE(offerShown()) << "its own message window offers free coins";
  // Videos last zero seconds in this fixture, so the reward is already paid after the one frame
  // that tap runs: 0 + 3000.
  tap("btnFree");
  EXPECT_EQ(profile().Coins(), 3000);
  EXPECT_EQ(text("txtPlayerCoin"), "3000") << "the garage itself is refreshed after the reward";
  // Guarded because tap fails the test when its button cannot be clicked.
  if (offerShown()) tap("btnCanel");

  tap("btnNext");
  frames(30);
  ASSERT_TRUE(mapPage()->Shown());
  EXPECT_TRUE(visible("btnMapBack")) << "no sub-tabs here: the page's own back";
  // This second btnNext moves from the maps to the modes, which is why two presses of btnMapBack
  // are needed to reach the car.
  tap("btnNext");
  tap("btnMapBack");
  EXPECT_TRUE(visible("imgScene")) << "from the modes to the maps";
  tap("btnMapBack");
  EXPECT_FALSE(mapPage()->Shown());
  EXPECT_TRUE(visible("btnNextCar")) << "and back to the car";
}

}  // namespace
