// What a run costs, wherever it starts: a locked car or map never races, mode No takes a key;
// the pause and game-over screens' restarts are new runs and pay the same way; the command
// line's developer race is free with its restarts.
#include "engine/ui/text.h"
#include "game/profile/run_entry.h"
#include "game/screens/race/restart_refusal.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::RunEntry;
using game::RunRefusal;

class RunEntryTest : public ScreensTest {
 protected:
  void TearDown() override {
    RunEntry::developerRun = false;
    ScreensTest::TearDown();
  }
  game::PlayerManager& profile() { return *game::PlayerManager::Instance; }
  void keys(int n) { profile().AddTickets(n - profile().Tickets()); }
  game::Map& map(int i) { return *game::MapManager::Instance->mapList[static_cast<size_t>(i)]; }
  game::Car& carRec(int i) { return *game::CarManager::Instance->cars[static_cast<size_t>(i)]; }
};

TEST_F(RunEntryTest, PayRefusesLockedCarsAndMapsAndTakesModeNosKey) {
  struct Case {
    const char* what;
    int car, map;
    game::ModeType mode;
    int keys;
    RunRefusal want;
    int keysAfter;
  };
  // Cars 0 and 1 and map 0 are open on a fresh profile; car 2 and map 1 are locked.
  const Case cases[] = {
      {"open car and map", 0, 0, game::ModeType::One, 0, RunRefusal::None, 0},
      {"timer mode is free", 1, 0, game::ModeType::Timer, 3, RunRefusal::None, 3},
      {"locked car", 2, 0, game::ModeType::One, 3, RunRefusal::CarLocked, 3},
      {"locked map", 0, 1, game::ModeType::Two, 3, RunRefusal::MapLocked, 3},
      {"locked map in mode No keeps its key", 0, 1, game::ModeType::No, 1, RunRefusal::MapLocked, 1},
      {"mode No with one key", 0, 0, game::ModeType::No, 1, RunRefusal::None, 0},
      {"mode No with no key", 0, 0, game::ModeType::No, 0, RunRefusal::NoKey, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::CarManager::Instance->currentCar = &carRec(c.car);
    game::MapManager::Instance->currentMap = &map(c.map);
    map(c.map).type = c.mode;
    keys(c.keys);
    EXPECT_EQ(RunEntry::Check(), c.want);
    EXPECT_EQ(profile().Tickets(), c.keys) << "checking spends nothing";
    EXPECT_EQ(RunEntry::Pay(), c.want);
    EXPECT_EQ(profile().Tickets(), c.keysAfter);
  }
}

TEST_F(RunEntryTest, PauseRestartInModeNoTakesAKeyOrRefusesAndStaysPaused) {
  mode = game::ModeType::No;
  keys(1);
  startRace();
  pauseRace();
  tap("btnRestart");
  EXPECT_EQ(profile().Tickets(), 0) << "the restart is a new run: one key";
  frame();
  ASSERT_NE(rules(), nullptr);
  EXPECT_FALSE(rules()->start) << "a fresh run";

  for (int i = 0; i < 600 && !rules()->start; ++i) frame();
  rules()->score = 555;
  pauseRace();
  tap("btnRestart");
  frame();
  EXPECT_EQ(rules()->score, 555) << "no key left: the same run, not reloaded";
  EXPECT_TRUE(frozen()) << "still paused";
  EXPECT_TRUE(visible("btnRestart"));
  EXPECT_EQ(text("btnRestart"), game::kNoKeyLabel);
  EXPECT_EQ(profile().Tickets(), 0);
  tap("btnResume");  // the player can go on with the run
  for (int i = 0; i < 200 && frozen(); ++i) frame();
  EXPECT_FALSE(frozen());
}

TEST_F(RunEntryTest, GameOverRestartIsRefusedOnALockedMapUnlessTheRaceIsADevelopersRun) {
  game::MapManager::Instance->currentMap = &map(3);
  ASSERT_TRUE(map(3).Locked());
  startRace();
  rules()->score = 555;
  EXPECT_FALSE(game::GameMgr::Instance->RestartGame());
  frame();
  EXPECT_EQ(rules()->score, 555) << "refused: nothing reloads";

  RunEntry::developerRun = true;  // as --play marks its race
  EXPECT_TRUE(game::GameMgr::Instance->RestartGame());
  frame();
  EXPECT_EQ(rules()->score, 0) << "a developer's race restarts freely";
}

}  // namespace
}  // namespace screens_test
