// The soak: the autopilot plays seeded races on every map in every mode for more than half an
// hour of game time, with crashes, continues (through the rewarded video), restarts (from the
// game-over screen and from the pause screen) and trips to the garage, booted as the app
// boots. Every record the game-over screen is handed must add up and agree with the run, the
// coins are credited once, the best scores kept, and the heap must not grow from one visit of
// a map to the next. Its ctest label is "soak"; CI runs it in the sanitizer build.
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "content_fixture.h"
#include "engine/core/random.h"
#include "game/profile/run_entry.h"
#include "game/race/autopilot/autopilot.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/over_view_presenter.h"
#include "platform/desktop_ad_network.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace content_test {
namespace {

using game::ModeType;

// Bytes the program has allocated and not freed.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

const char* name(ModeType m) {
  switch (m) {
    case ModeType::One: return "One";
    case ModeType::Two: return "Two";
    case ModeType::Timer: return "Timer";
    case ModeType::No: return "No";
  }
  return "?";
}

class Soak : public ContentTest {
 protected:
  static constexpr double kGameMinutes = 30.5;
  // Every map in every mode, twice over: the first pass fills the caches (meshes, textures
  // and sounds of each map, mode and car), the second must leave the heap where it was.
  static constexpr int kCombos = 16;
  static constexpr double kSecondsPerRace = kGameMinutes * 60 / (2 * kCombos);

  game::Autopilot* bot = nullptr;
  double gameSeconds = 0;  // driven, over all races
  int records = 0, continues = 0, restarts = 0, garages = 0, clockEnds = 0;

  void SetUp() override {
    ContentTest::SetUp();
    engine::Random::seed(20240611);
    platform::DesktopAdNetwork::instance().setVideoSeconds(0.3);
    Object* o = world->create("Autopilot");
    world->dontDestroyOnLoad(o);
    bot = o->add<game::Autopilot>();
    bot->seed = 20240611;
    bot->afterCrash = game::Autopilot::AfterCrash::Mixed;
    // Races started as --play starts them: any map, mode and car, restarts without a key.
    game::RunEntry::developerRun = true;
    // A first install: the reminder and every first-time tip to read and close.
    game::PauseViewPresenter::showTips = true;
    game::PlayerManager::Instance->PlayGameNum(1);
  }
  void TearDown() override {
    game::RunEntry::developerRun = false;
    platform::DesktopAdNetwork::instance().reset();
    ContentTest::TearDown();
  }

  // One frame; returns the seconds of driving it held.
  double frame() {
    const double before = engine::Time::time();
    world->frame(1.0 / 60);
    const double driven = rules() && rules()->start ? engine::Time::time() - before : 0;
    gameSeconds += driven;
    return driven;
  }

  // What a record must agree with: the run's own counters at the moment of the crash.
  struct Seen {
    int score, miss;
    float distance, high, wrong, run;
    ModeType mode;
  };

  // Checks the record just handed to the game-over screen against the run.
  void checkRecord(const game::OverArgs& r, const Seen& s, const Seen* before) {
    SCOPED_TRACE(std::string("record ") + std::to_string(records) + " in mode " + name(s.mode));
    const game::OverArgs again(r.modeType, r.score, r.distance, r.miss, r.highSpeedTime, r.errorRoadTime);
    EXPECT_EQ(r.modeType, s.mode);
    EXPECT_EQ(r.score, s.score);
    EXPECT_EQ(r.miss, s.miss);
    EXPECT_FLOAT_EQ(r.distance, s.distance);
    EXPECT_FLOAT_EQ(r.highSpeedTime, s.high);
    EXPECT_FLOAT_EQ(r.errorRoadTime, s.wrong);
    EXPECT_EQ(r.scoreCoins, again.scoreCoins);
    EXPECT_EQ(r.distanceCoins, again.distanceCoins);
    EXPECT_EQ(r.missCoins, again.missCoins);
    EXPECT_EQ(r.highSppedTimeCoins, again.highSppedTimeCoins);
    EXPECT_EQ(r.errorRoadTimeCoins, again.errorRoadTimeCoins);
    EXPECT_EQ(r.totalCoins, r.scoreCoins + r.distanceCoins + r.missCoins + r.highSppedTimeCoins + r.errorRoadTimeCoins);
    EXPECT_GE(r.score, 0);
    EXPECT_GE(r.distance, 0);
    EXPECT_GE(r.highSpeedTime, 0);
    EXPECT_LE(r.highSpeedTime, s.run + 0.1f) << "no more high-speed time than time driven";
    if (s.mode == ModeType::Two)
      EXPECT_LE(r.errorRoadTime, s.run + 0.1f);
    else
      EXPECT_EQ(r.errorRoadTime, 0) << "wrong-lane time only on two-way maps";
    if (before) {
      // A continued run keeps its counters.
      EXPECT_GE(r.score, before->score);
      EXPECT_GE(r.miss, before->miss);
      EXPECT_GE(r.distance, before->distance);
    }
  }

  // One race on a map in a mode, continued and restarted by the bot as it likes, for about
  // `seconds` of driving; ends by leaving the race as the plan says.
  enum class Leave { Pause, Garage };
  void race(int map, ModeType mode, int car, double seconds, Leave leave) {
    SCOPED_TRACE(std::string("map ") + std::to_string(map) + " mode " + name(mode) + " car " + std::to_string(car));
    ContentTest::race(map, mode, car);
    auto* profile = game::PlayerManager::Instance;
    const int bestAtStart[3] = {profile->Score0(), profile->Score1(), profile->Score2()};
    const double until = gameSeconds + seconds;
    std::optional<Seen> last;
    uint64_t run = 0;  // the run's driver input, by object id: a restart makes a new one
    int shown = 0, coinsAtCrash = 0, runPaid = 0;
    bool creditPending = false;
    double runDriven = 0;  // seconds of this run so far, continues included
    for (int guard = 0; gameSeconds < until && guard < 60 * 60 * 30; ++guard) {
      const double driven = frame();
      if (world->activeScene() == "Garage") break;  // the bot went back to the garage
      game::GameController* r = rules();
      auto* over = game::OverViewPresenter::Instance;
      if (!r || !over || !game::InputSystem::Instance) continue;
      if (game::InputSystem::Instance->object().id() != run) {
        run = game::InputSystem::Instance->object().id();
        shown = 0;
        last.reset();
        creditPending = false;
        runDriven = 0;
        runPaid = 0;
      }
      runDriven += driven;
      if (over->timesShown > shown) {
        // A crash (or the clock): the record against the run as the rules have it now.
        shown = over->timesShown;
        ++records;
        const game::OverArgs& rec = *over->Shown();
        const int best[3] = {profile->Score0(), profile->Score1(), profile->Score2()};
        Seen s{static_cast<int>(r->score), r->miss, r->distance, r->highSpeedAll, r->onErrorRoadAllTime, static_cast<float>(runDriven), mode};
        checkRecord(rec, s, last ? &*last : nullptr);
        if (rec.timeOver) {
          ++clockEnds;
          EXPECT_EQ(mode, ModeType::Timer);
          EXPECT_LE(r->time, 0) << "the clock ran out";
        }
        // The rules have recorded the best score of the mode; mode No keeps none.
        const int slot = mode == ModeType::One ? 0 : mode == ModeType::Two ? 1 : mode == ModeType::Timer ? 2 : -1;
        if (slot >= 0) {
          EXPECT_GE(best[slot], rec.score) << "the best score is at least this run's";
        }
        for (int i = 0; i < 3; ++i) {
          if (i != slot) {
            EXPECT_EQ(best[i], bestAtStart[i]) << "the other modes' best scores are left alone";
          }
        }
        last = s;
        coinsAtCrash = profile->Coins();
        creditPending = true;
      }
      if (creditPending && over->Credited()) {
        // A record covers the whole run: what its stretches before the last continue were
        // paid is not paid again.
        EXPECT_EQ(profile->Coins() - coinsAtCrash, over->Shown()->totalCoins - runPaid) << "each stretch credited once";
        runPaid = over->Shown()->totalCoins;
        creditPending = false;
      }
    }
    leaveRace(leave);
  }

  void leaveRace(Leave leave) {
    // Wait for the controls (not mid-countdown, not on a game-over screen).
    for (int i = 0; i < 60 * 20; ++i) {
      auto* hud = game::GameViewPresenter::Instance;
      if (hud && hud->Shown() && engine::Time::scale() == 1 && !game::GameMgr::Instance->over) break;
      frame();
    }
    auto* hud = game::GameViewPresenter::Instance;
    if (!hud || !hud->Shown()) return;  // on the results: the bot restarts by itself
    hud->btnPause->press();
    frames(2);
    auto* pause = game::PauseViewPresenter::Instance;
    ASSERT_TRUE(pause && pause->PageShown()) << "the pause screen";
    if (leave == Leave::Garage) {
      pause->btnQuit->press();
      frames(2);
      EXPECT_EQ(world->activeScene(), "Garage");
      ++garages;
    } else {
      pause->btnRestart->press();
      frames(2);
      ++restarts;
    }
    EXPECT_EQ(engine::Time::scale(), 1);
  }
};

TEST_F(Soak, HalfAnHourOfAutopilotRacesOnEveryMapAndModeAddUpAndLeakNothing) {
  const ModeType modes[] = {ModeType::One, ModeType::Two, ModeType::Timer, ModeType::No};
  const int cars = static_cast<int>(game::CarManager::Instance->cars.size());
  std::vector<size_t> heap[2];  // in the garage after each race, by pass
  std::vector<size_t> objects[2];
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 0; c < kCombos; ++c) {
      const int map = c % 4;
      // The timed mode long enough for its clock to run out; mode No, that never crashes, shorter.
      const ModeType mode = modes[(map + c / 4) % 4];
      // Driving through the pickups keeps a timed run's clock going: every other timed race
      // leaves them alone, so that the clock runs out there, and lasts long enough for a whole
      // minute's clock even after a crash and a restart midway.
      const bool clockRunsOut = mode == ModeType::Timer && c % 8 >= 4;
      const double seconds =
          kSecondsPerRace * (clockRunsOut ? 2.2 : mode == ModeType::Timer ? 1.4 : mode == ModeType::No ? 0.6 : 1);
      bot->style.pickupBonus = clockRunsOut ? 0.0f : game::AutopilotBrain::Style{}.pickupBonus;
      race(map, mode, (c * 3) % cars, seconds, map == 3 ? Leave::Garage : Leave::Pause);
      // Between races, in the garage: what is left of a race is what must not pile up.
      if (world->activeScene() != "Garage") {
        world->loadScene("Garage");
        frames(2);
      }
      heap[pass].push_back(heapInUse());
      objects[pass].push_back(world->objectCount());
    }

  std::ostringstream figures;
  figures << "soak: " << gameSeconds / 60 << " game minutes, " << records << " records (" << clockEnds
          << " clock ends), " << bot->continues() << " continues, " << bot->restarts() + restarts << " restarts, "
          << garages << " garage visits, " << bot->promptsClosed() << " prompts closed; heap in the garage (MB):";
  for (int pass = 0; pass < 2; ++pass) {
    figures << (pass ? " | second:" : " first:");
    for (size_t b : heap[pass]) figures << " " << std::round(b / 104857.6) / 10;
  }
  std::cout << figures.str() << "\n";
  EXPECT_GE(gameSeconds, 30 * 60) << figures.str();
  EXPECT_GT(records, 16) << "crashes happened";
  EXPECT_GT(bot->continues(), 2);
  EXPECT_GT(bot->restarts() + restarts, 8);
  EXPECT_GT(clockEnds, 0);
  EXPECT_GE(bot->promptsClosed(), 3) << "the reminder's two pages and at least one tip";
  // The garage keeps the art of the race before it (the next race on that map is not made
  // again), so its heap follows the map just raced: flat map by map.
  for (int map = 0; map < 4; ++map) {
    std::vector<size_t> visits;
    for (size_t i = static_cast<size_t>(map); i < heap[1].size(); i += 4) visits.push_back(heap[1][i]);
    const auto [least, most] = std::minmax_element(visits.begin(), visits.end());
    EXPECT_LT(static_cast<double>(*most) - static_cast<double>(*least), 1.5 * 1024 * 1024)
        << "flat over the second pass, map " << map;
  }
  EXPECT_LT(static_cast<double>(heap[1].back()) - static_cast<double>(heap[0].back()), 1.0 * 1024 * 1024)
      << "the second pass ends where the first did";
  // The garage's own screens vary a little (an advert or a toast up, or not); nothing of the
  // races may pile up there.
  EXPECT_LE(*std::max_element(objects[1].begin(), objects[1].end()), *std::max_element(objects[0].begin(), objects[0].end()))
      << "objects in the garage";
}

}  // namespace
}  // namespace content_test
