// A player's way through the real screens, end to end: the game run as a program on a new
// profile with a script of taps and keys, from the title through the garage to a race and back,
// and quit from the quit screen. The profile is then read as the next start reads it, and
// read again after a second run of the game on it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_runner.h"
#include "engine/assets/assets.h"
#include "engine/store/kv_store.h"
#include "game/content/car_templates.h"
#include "game/core/game_context.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"

namespace {

namespace fs = std::filesystem;

// What a start of the game reads from the profile.
struct Profile {
  int coins = 0, keys = 0, signNum = 0;
  int comet = 0;  // car 0's speed level
  bool boltLocked = true, desertLocked = true;
  engine::Vec4 boltPaint{0};
};

class GarageJourney : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("highway-journey-" + std::to_string(getpid()));
  fs::path data = dir / "data";
  void SetUp() override { fs::create_directories(data); }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game on the script; the exit code, stderr in `err`.
  int run(const std::string& script, std::string& err) {
    fs::path file = dir / "journey.script";
    std::ofstream(file) << script;
    // The ad network in its test mode: every request served, five-second videos.
    app_runner::Run r =
        app_runner::runApp("--headless --seed 3 --ads test --script " + file.string() + " --data-dir " + data.string());
    err = r.text;
    return r.code;
  }

  // The profile as the game's own services read it at start-up.
  Profile read() {
    engine::KeyValueStore store(data / "profile.db");
    engine::KeyValueStore::setCurrent(&store);
    engine::Assets::setRoot("assets");
    game::CarManager::templateColor = game::content::carTemplateColor;
    game::GameContext::CreateServices(static_cast<int>(game::content::carTemplates().size()));
    Profile p;
    p.coins = game::PlayerManager::Instance->Coins();
    p.keys = game::PlayerManager::Instance->Tickets();
    p.signNum = game::TypedPrefs::GetInt("SIGNNUM", 0);
    p.comet = game::CarManager::Instance->cars[0]->SpeedLevel();
    p.boltLocked = game::CarManager::Instance->cars[2]->Locked();
    p.boltPaint = game::CarManager::Instance->cars[2]->Color();
    p.desertLocked = game::MapManager::Instance->mapList[1]->Locked();
    game::GameContext::DestroyServices();
    engine::KeyValueStore::setCurrent(nullptr);
    return p;
  }

  // The first-time tips of a race wait for a button at moments a script cannot foresee: this
  // player has seen them already.
  void tipsSeen() {
    engine::KeyValueStore store(data / "profile.db");
    for (const char* tip : {"STR_FRIST_CC", "STR_FRIST_HS", "STR_FRIST_CCOMBO", "STR_FRIST_ERRORROAD"})
      store.setString(tip, "false");
    store.flush();
  }
};

// From the title: claim the daily reward, upgrade the first car, fail to buy a car too dear
// (the free-coins offer instead), earn coins with videos and buy it, paint it, unlock a map
// with coins, start a two-way run on it from the mode list, crash into the oncoming traffic,
// take the results back to the garage and quit from the quit screen.
const char* kFirstVisit = R"(wait-for btnPlay 5
click btnPlay
wait-for _btnSign 10
wait 1.5
expect-text _textcoin 2500
click _btnSign
wait-for btnSign 3
click btnSign
wait 0.2
expect-text txtMessageTuSi + 5 Keys
wait 2.5
expect-text _textTickets 15
click TopBar/_btnGarage
wait-for btnUpSpeed 3
wait 1
click btnUpSpeed
wait 0.5
expect-text txtPlayerCoin 2200
click btnNextCar
wait 0.5
click btnNextCar
wait 0.5
expect-text txtCarName Bolt
click btnBuyCar
wait-for btnCanel 3
expect-text txtPlayerCoin 2200
click btnCanel
wait 0.3
click btnGetFree
wait 6
click btnGetFree
wait 6
expect-text txtPlayerCoin 8200
click btnBuyCar
wait 1.5
expect-text txtPlayerCoin 2200
click btnColor
wait-for btnApplyColor 3
click btnColor2
wait 0.3
click btnApplyColor
wait 1
expect-text txtPlayerCoin 1200
click btnGetFree
wait 6
click btnGetFree
wait 6
click _btnMap
wait-for btnLocked1 3
wait 0.5
click btnLocked1
wait 1
expect-text txtPlayerCoin 2200
click btnNext
wait-for btnType1 3
wait 0.5
click btnType1
wait 0.3
click imgType/btnPlay
wait-for btnCloseInterstitial 5
click btnCloseInterstitial
wait-for btnInputOk 20
click btnInputOk
wait-for btnControlOk 3
click btnControlOk
wait-for btnPause 10
wait 6
key w down
key a down
wait 1.2
key a up
wait-for btnCancel 90
key w up
click btnCancel
wait-for btnCloseInterstitial 10
click btnCloseInterstitial
wait-for btnMenu 10
click btnMenu
wait-for _btnSign 15
wait 1
key escape down
key escape up
wait-for btnCloseInterstitial 5
click btnCloseInterstitial
wait-for btnYes 5
click btnYes
wait 1
expect-text _textTitle the game should have quit by now
)";

TEST_F(GarageJourney, WhatAPlayerBuysAndWinsIsKeptAfterQuittingAndAfterARestart) {
  std::string err;
  // The profile is made by the game itself, on its first start.
  ASSERT_EQ(run("wait 0.1\n", err), 0) << err;
  tipsSeen();
  ASSERT_EQ(run(kFirstVisit, err), 0) << err;

  Profile p = read();
  EXPECT_EQ(p.signNum, 1);
  EXPECT_EQ(p.keys, 15) << "the daily reward's five keys";
  EXPECT_EQ(p.comet, 1) << "one speed level";
  EXPECT_FALSE(p.boltLocked) << "bought";
  EXPECT_NE(p.boltPaint, game::content::carTemplateColor(2)) << "painted";
  EXPECT_FALSE(p.desertLocked) << "the map unlocked with coins";
  // 2500 - 300 (upgrade) + 12000 (four videos) - 6000 (car) - 1000 (paint) - 5000 (map), plus the run.
  EXPECT_GT(p.coins, 2200) << "the run earned coins";

  // The second visit finds it all: the garage shows the balance, Bolt is owned (its go-on
  // button shows in place of the lock), the next map is still locked; then back out with
  // Escape a page at a time and quit.
  const std::string secondVisit = "wait-for btnPlay 5\n"
                                  "click btnPlay\n"
                                  "wait-for _btnSign 10\n"
                                  "wait 1.5\n"
                                  "expect-text _textcoin " + std::to_string(p.coins) + "\n"
                                  "expect-text _textTickets 15\n"
                                  "click btnGoRace\n"
                                  "wait-for btnUpSpeed 3\n"
                                  "wait 1\n"
                                  "expect-text txtCarName Comet\n"
                                  "click btnNextCar\n"
                                  "wait 0.5\n"
                                  "click btnNextCar\n"
                                  "wait 0.5\n"
                                  "expect-text txtCarName Bolt\n"
                                  "wait-for btnNext 1\n"
                                  "click btnNext\n"
                                  "wait-for btnLocked2 3\n"
                                  "click btnMap1\n"
                                  "wait 0.3\n"
                                  "key escape down\nkey escape up\nwait 0.5\n"  // maps to the car page
                                  "key escape down\nkey escape up\nwait 0.5\n"  // the car page to home
                                  "key escape down\nkey escape up\n"            // home: the quit question
                                  "wait-for btnCloseInterstitial 5\n"
                                  "click btnCloseInterstitial\n"
                                  "wait-for btnYes 5\n"
                                  "click btnYes\n"
                                  "wait 1\n"
                                  "expect-text _textTitle the game should have quit by now\n";
  ASSERT_EQ(run(secondVisit, err), 0) << err;
  Profile q = read();
  EXPECT_EQ(q.coins, p.coins);
  EXPECT_EQ(q.keys, p.keys);
  EXPECT_EQ(q.signNum, 1);
  EXPECT_EQ(q.comet, 1);
  EXPECT_FALSE(q.boltLocked);
  EXPECT_EQ(q.boltPaint, p.boltPaint) << "the paint is kept";
  EXPECT_FALSE(q.desertLocked);
}

}  // namespace
