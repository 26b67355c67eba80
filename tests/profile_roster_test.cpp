// The car and map rosters: lock states at first start, buying with coins and videos, upgrades
// at the edges of the level table, browsing, paint that survives a restart, Richie Rich.
#include "game/profile/player.h"
#include "game/profile/typed_prefs.h"
#include "profile_fixture.h"

using game::CarFigure;
using game::UnlockResult;
using game::UpgradeResult;

namespace profile_test {
namespace {

// Moves the balance to exactly n by adding the difference, which is negative when coins have to
// go: from 5000 to 1000 it adds -4000. This works whatever balance a new player begins with.
// PlayerManager::Instance is used directly, so startServices() has to come first.
void setCoins(int n) { game::PlayerManager::Instance->AddCoins(n - game::PlayerManager::Instance->Coins()); }

// "C.active" plus the car id stores the lock and not the ownership: "true" means locked, "false"
// means owned. The lock for car 2 is written before the services start, so the start itself has to
// overrule it.
TEST_F(ProfileTest, FirstStartOwnsCarZeroAndTheGiftCarOnly) {
  store->setString("C.active2", "true");  // an owned-from-start car ignores a stored lock
  startServices();
  ASSERT_EQ(cm().cars.size(), 3u);
  EXPECT_FALSE(cm().cars[0]->Locked());
  EXPECT_TRUE(cm().cars[1]->Locked());
  EXPECT_FALSE(cm().cars[2]->Locked());
  EXPECT_EQ(cm().UnLockedCarNum(), 2);
  EXPECT_EQ(cm().currentCar, cm().cars[0].get());
  EXPECT_EQ(store->getString("C.active0"), "false") << "car 0 is stored as owned";
  EXPECT_EQ(cm().cars[1]->CarnName(), "Racer");
  EXPECT_EQ(cm().cars[1]->level, 3) << "four rows: levels 0 to 3";
  EXPECT_FLOAT_EQ(cm().cars[1]->Price(), 1000);
}

// Car 1 has speed rows 150/160/170/180 with the last level priced in diamonds, and acc rows
// 6/6.5/7/7.5 priced 0/100/200/50 coins.
TEST_F(ProfileTest, UpgradesAtTheEdgesOfTheLevelTable) {
  // level and coins are the state before one Upgrade() call, levelAfter and coinsAfter the state
  // behind it. A refused upgrade has to leave both as they were, so in those rows the two pairs
  // are equal.
  struct Case {
    const char* what;
    bool owned;
    CarFigure figure;
    int level;
    int coins;
    UpgradeResult result;
    int levelAfter;
    int coinsAfter;
  };
  // The price comes from the row of the level being bought. From acc level 1 the next row is level
  // 2 at 200 coins, so 200 leaves 0 and 199 is refused with nothing taken. A stored level of 7 is
  // past the last row, 3; it reports AtTop and stays 7, so the stored number is not pulled back to
  // the top.
  const Case cases[] = {
      {"locked car", false, CarFigure::Acc, 0, 5000, UpgradeResult::CarLocked, 0, 5000},
      {"first upgrade", true, CarFigure::Acc, 0, 5000, UpgradeResult::Upgraded, 1, 4900},
      {"exactly enough", true, CarFigure::Acc, 1, 200, UpgradeResult::Upgraded, 2, 0},
      {"one coin short", true, CarFigure::Acc, 1, 199, UpgradeResult::NotEnoughCoins, 1, 199},
      {"last step", true, CarFigure::Acc, 2, 50, UpgradeResult::Upgraded, 3, 0},
      {"at the top", true, CarFigure::Acc, 3, 5000, UpgradeResult::AtTop, 3, 5000},
      {"stored past the top", true, CarFigure::Acc, 7, 5000, UpgradeResult::AtTop, 7, 5000},
      {"diamond level", true, CarFigure::Speed, 2, 5000, UpgradeResult::NeedsDiamonds, 2, 5000},
  };
  // Each case gets its own start of the services and an emptied store, so neither the level nor
  // the coins of one row can reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startServices();
    game::Car& car = *cm().cars[1];
    if (c.owned) car.Locked(false);
    // The two-argument Level() sets the level directly, without payment or a check against the
    // table. That is how the case with level 7 can be set up.
    car.Level(c.figure, c.level);
    setCoins(c.coins);
    EXPECT_EQ(car.Upgrade(c.figure), c.result);
    EXPECT_EQ(car.Level(c.figure), c.levelAfter);
    EXPECT_EQ(pm().Coins(), c.coinsAfter);
    // The comparison is >= 3 and not == 3 because a level stored past the top also counts as the
    // maximum.
    EXPECT_EQ(car.IsMax(c.figure), c.levelAfter >= 3);
    // The store outlives the services, so stopping them is not enough: deleteAll() is what makes
    // the next case a first start again.
    stopServices();
    store->deleteAll();
  }
}

// Acc is bought one level at a time up to the top, then the speed prices are looked at, and last
// the committed data is read while the services are still running.
TEST_F(ProfileTest, EveryBoughtLevelChangesTheFigureAndIsCommitted) {
  startServices();
  game::Car& car = *cm().cars[1];
  car.Locked(false);
  setCoins(100000);
  EXPECT_FLOAT_EQ(car.CurrentAcc(), 6.0f);
  EXPECT_FLOAT_EQ(car.NextAcc(), 6.5f);
  EXPECT_FLOAT_EQ(car.MaxAcc(), 7.5f);
  EXPECT_EQ(car.NextAccCoins(), 100);
  EXPECT_EQ(car.NextAccCoinsOrPrice(), game::CoinDiamond::Coin);
  float before = car.CurrentAcc();
  // The loop ends at the first result other than Upgraded. The whole climb costs 350 of the 100000
  // coins, so money cannot be what stops it. before moves along with the level, so every step has
  // to beat the step below it and not just the starting value.
  while (car.Upgrade(CarFigure::Acc) == UpgradeResult::Upgraded) {
    EXPECT_GT(car.CurrentAcc(), before) << "level " << car.AccLevel();
    before = car.CurrentAcc();
  }
  EXPECT_EQ(car.AccLevel(), 3);
  EXPECT_TRUE(car.AccMax());
  EXPECT_FLOAT_EQ(car.CurrentAcc(), car.MaxAcc());
  EXPECT_EQ(pm().Coins(), 100000 - 100 - 200 - 50);
  EXPECT_EQ(car.NextSpeedCoinOrDiamond(), game::CoinDiamond::Coin);
  // At speed level 0 the next level is still sold for coins. Setting level 2 directly makes level
  // 3 the next one, the row priced at 50 diamonds.
  car.SpeedLevel(2);
  EXPECT_EQ(car.NextSpeedCoinOrDiamond(), game::CoinDiamond::Diamond);
  EXPECT_EQ(car.NextSpeedPrice(), 50);
  // Nothing has stopped or flushed the services at this point, so the copy shows what the
  // purchases committed by themselves.
  auto crashed = crashCopy();
  EXPECT_EQ(crashed->getInt("INT_ACCLEVEL1"), 3) << "what was paid for survives an abrupt end";
  EXPECT_EQ(crashed->getInt("STR_COINS"), 100000 - 350);
  EXPECT_EQ(crashed->getString("C.active1"), "false");
}

// The racer costs 1000 coins. With 999 both the lock and the balance stay as they were; with 1000
// the car opens and the balance ends at 0.
TEST_F(ProfileTest, BuyingACarWithCoins) {
  startServices();
  game::Car& racer = *cm().cars[1];
  setCoins(999);
  EXPECT_EQ(racer.UnlockWithCoins(), UnlockResult::NotEnoughCoins);
  EXPECT_TRUE(racer.Locked());
  EXPECT_EQ(pm().Coins(), 999);
  setCoins(1000);
  EXPECT_EQ(racer.UnlockWithCoins(), UnlockResult::Unlocked);
  EXPECT_FALSE(racer.Locked());
  EXPECT_EQ(pm().Coins(), 0);
  // The balance is 0 here, so AlreadyOwned instead of NotEnoughCoins shows that ownership is
  // decided before the price is looked at.
  EXPECT_EQ(racer.UnlockWithCoins(), UnlockResult::AlreadyOwned);
  EXPECT_EQ(cm().cars[2]->UnlockWithCoins(), UnlockResult::AlreadyOwned) << "owned from the start";
  restart();
  EXPECT_FALSE(cm().cars[1]->Locked());
}

// For a car of unlock type 1 the sheet's price is a number of videos, and Price() is what remains:
// 3 needed less 1 watched gives 2. AddWatchedVideo() answers whether the car is open after the
// call, so the second video gives false and the third true.
TEST_F(ProfileTest, VideoCarsCountWatchedVideos) {
  writeSheets(carSheet({carRow(0, "Starter", 0, 0, 0, 0, 140), carRow(1, "Reel", 1, 3, 0, 0, 150),
                        carRow(2, "Gift", 2, 0, 0, 0, 150)}),
              defaultMapSheet());
  store->setInt("CAR_AD_NUM1", 1);
  startServices();
  game::Car& reel = *cm().cars[1];
  EXPECT_EQ(reel.AdNum(), 1);
  EXPECT_FLOAT_EQ(reel.Price(), 2) << "videos still to watch";
  EXPECT_EQ(reel.UnlockWithCoins(), UnlockResult::NotForCoins);
  EXPECT_FALSE(reel.AddWatchedVideo());
  EXPECT_FLOAT_EQ(reel.Price(), 1);
  EXPECT_TRUE(reel.Locked());
  restart();  // the count is kept
  // The car is fetched again because reel refers to the roster of the earlier start.
  game::Car& again = *cm().cars[1];
  EXPECT_EQ(again.AdNum(), 2);
  EXPECT_TRUE(again.AddWatchedVideo());
  EXPECT_FALSE(again.Locked());
  EXPECT_TRUE(again.AddWatchedVideo()) << "a video after the unlock changes nothing";
  EXPECT_EQ(again.AdNum(), 3);
  cm().cars[0]->AddWatchedVideo();
  EXPECT_EQ(cm().cars[0]->AdNum(), 0) << "coin cars do not count videos";
}

// GetPreCar() and GetNextCar() move the selection as well as returning it, so the calls build on
// each other: from car 0 back to 2, forward to 0, then to 1.
TEST_F(ProfileTest, BrowsingWrapsAndEveryStartSelectsCarZero) {
  startServices();
  EXPECT_EQ(cm().GetPreCar()->id, 2) << "before the first car comes the last";
  EXPECT_EQ(cm().GetNextCar()->id, 0) << "after the last comes the first";
  EXPECT_EQ(cm().GetNextCar()->id, 1);
  cm().currentCar = nullptr;
  EXPECT_EQ(cm().GetNextCar()->id, 0) << "nothing selected selects car 0";
  // Moves the selection off car 0, so that finding car 0 after the restart proves the choice was
  // not kept.
  cm().GetNextCar();
  restart();
  EXPECT_EQ(cm().currentCar->id, 0);
}

TEST_F(ProfileTest, LevelsAndPaintSurviveARestart) {
  // Red depends on the car id (0.0, 0.1, 0.2), so the red value alone tells whose template colour
  // is being shown.
  game::CarManager::templateColor = [](int id) { return engine::Vec4(0.1f * id, 0.5f, 0.5f, 1); };
  store->setInt("INT_FUELLEVEL1", 2);
  store->setInt("INT_BRAKELEVEL1", 5);
  startServices();
  EXPECT_EQ(cm().cars[1]->FuelLevel(), 2);
  EXPECT_EQ(cm().cars[1]->BrakeLevel(), 5);
  EXPECT_EQ(cm().cars[1]->SpeedLevel(), 0);
  EXPECT_EQ(cm().cars[1]->AccLevel(), 0);
  EXPECT_FLOAT_EQ(cm().cars[2]->Color().r, 0.2f) << "a car never painted shows its template's colour";
  EXPECT_FLOAT_EQ(cm().currentColor.r, 0.0f);
  cm().cars[2]->Color({0.9f, 0.1f, 0.2f, 1});
  restart();
  engine::Vec4 paint = cm().cars[2]->Color();
  EXPECT_FLOAT_EQ(paint.r, 0.9f) << "the garage's paint is still the car's after a restart";
  EXPECT_FLOAT_EQ(paint.g, 0.1f);
  EXPECT_FLOAT_EQ(paint.b, 0.2f);
  EXPECT_FLOAT_EQ(store->getFloat("CarOK2STR_COLOR_R"), 0.9f);
  // Car 1 still shows its template's 0.1, so painting car 2 did not spill over to another car.
  EXPECT_FLOAT_EQ(cm().cars[1]->Color().r, 0.1f);
}

// AwardRichieRich() returns how many tiers were newly reached. With car 0 owned from the start,
// opening cars 1 to 7 gives 2 to 8 owned cars, and the award comes at 3, 5 and 8. The counts
// between return 0, so a tier is not given twice.
TEST_F(ProfileTest, RichieRichFollowsTheNumberOfOwnedCars) {
  std::vector<std::string> rows;
  for (int id = 0; id < 9; ++id) rows.push_back(carRow(id, "Car" + std::to_string(id), 0, 0, 0, 0, 140));
  writeSheets(carSheet(rows), defaultMapSheet());
  // carCount has to match the nine rows and be set before startServices(), which builds the
  // roster.
  carCount = 9;
  startServices();
  EXPECT_EQ(cm().AwardRichieRich(), 0) << "one car owned";
  const std::pair<int, bool> steps[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {6, false}, {7, true}};
  for (auto [id, newTier] : steps) {
    cm().cars[id]->Locked(false);
    EXPECT_EQ(cm().AwardRichieRich(), newTier ? 1 : 0) << cm().UnLockedCarNum() << " cars owned";
  }
  EXPECT_TRUE(game::Player::B_Richie_Rich_Bronze3());
  EXPECT_EQ(store->getString("Richie Rich - Bronze2"), "true");
}

TEST_F(ProfileTest, FirstStartOpensMapZeroAndKeepsModesOnlyForTheProgramRun) {
  startServices();
  ASSERT_EQ(mm().mapList.size(), 4u);
  EXPECT_EQ(mm().currentMap, mm().mapList[0].get());
  EXPECT_FALSE(mm().mapList[0]->Locked());
  EXPECT_EQ(store->getString("STR_MAPLOCKED0"), "false");
  EXPECT_TRUE(mm().mapList[1]->Locked());
  EXPECT_TRUE(mm().mapList[2]->Locked());
  EXPECT_FALSE(mm().mapList[3]->Locked()) << "map 3 is owned from the start in this sheet";
  EXPECT_EQ(mm().mapList[1]->MapName(), "Desert");
  EXPECT_EQ(mm().mapList[2]->Id(), 2);
  for (auto& m : mm().mapList) EXPECT_EQ(m->type, game::ModeType::One);

  mm().mapList[1]->type = game::ModeType::Timer;
  // Selecting another map and coming back must not reset the mode, which belongs to the map object
  // and not to the selection.
  mm().currentMap = mm().mapList[2].get();
  mm().currentMap = mm().mapList[1].get();
  EXPECT_EQ(mm().currentMap->type, game::ModeType::Timer);
  restart();
  EXPECT_EQ(mm().mapList[1]->type, game::ModeType::One);
  EXPECT_EQ(mm().currentMap->id, 0);
}

// Unlocking goes through the map manager and not the map, because a successful unlock also changes
// currentMap. A refusal or a video that is not yet the last one leaves the selection alone.
TEST_F(ProfileTest, MapsUnlockWithCoinsOrVideosAndBecomeCurrent) {
  startServices();
  game::Map& desert = *mm().mapList[1];
  setCoins(499);
  EXPECT_EQ(mm().UnlockWithCoins(desert), UnlockResult::NotEnoughCoins);
  EXPECT_EQ(mm().currentMap->id, 0);
  setCoins(500);
  EXPECT_EQ(mm().UnlockWithCoins(desert), UnlockResult::Unlocked);
  EXPECT_EQ(pm().Coins(), 0);
  EXPECT_EQ(mm().currentMap, &desert);

  game::Map& city = *mm().mapList[2];  // two videos
  EXPECT_EQ(mm().UnlockWithCoins(city), UnlockResult::NotForCoins);
  EXPECT_FALSE(mm().AddWatchedVideo(city));
  EXPECT_FLOAT_EQ(city.Price(), 1);
  EXPECT_TRUE(city.Locked());
  EXPECT_EQ(mm().currentMap, &desert);
  EXPECT_TRUE(mm().AddWatchedVideo(city));
  EXPECT_FALSE(city.Locked());
  EXPECT_EQ(mm().currentMap, &city);
  restart();
  EXPECT_FALSE(mm().mapList[1]->Locked());
  EXPECT_FALSE(mm().mapList[2]->Locked());
  EXPECT_EQ(mm().mapList[2]->AdNum(), 2);
}

}  // namespace
}  // namespace profile_test
