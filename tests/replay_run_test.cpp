// Replays in the game itself: a run recorded as it is played, whatever its frames, re-drives
// to the same run from its tape; a replay leaves the player's profile as it was.
#include <random>

#include "content_fixture.h"
#include "engine/core/device.h"
#include "engine/core/random.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "game/profile/player_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/over_args.h"
#include "game/race/race_view.h"
#include "game/race/replay/replay_run.h"
#include "game/race/replay/run_playback.h"
#include "game/race/replay/run_recorder.h"
#include "game/screens/race/replay_viewer.h"

namespace content_test {
namespace {

using game::RunEnd;
using game::RunTape;

class ReplayRunTest : public ContentTest {
 protected:
  // The run's state as the end-of-run record takes it, and where the car is.
  struct Figures {
    int score;
    float distance;
    int miss;
    float highSpeed, errorRoad;
    float x, z;
    int records;
    bool operator==(const Figures&) const = default;
  };
  Figures figures(int records) {
    const Vec3 at = car()->object().position();
    return {static_cast<int>(rules()->score),
            rules()->distance,
            rules()->miss,
            rules()->highSpeedAll,
            rules()->onErrorRoadAllTime,
            at.x,
            at.z,
            records};
  }

  // A run on the bot, which continues every crash, for `seconds` of game time in frames of
  // the lengths `frame` gives; the recorder's tape when it ends.
  std::shared_ptr<const RunTape> record(int map, game::ModeType mode, int car, double seconds,
                                        const std::function<double()>& frame,
                                        const std::function<void(double)>& player = nullptr) {
    engine::Random::seed(5);
    Object* driver = world->create("Autopilot");
    world->dontDestroyOnLoad(driver);
    auto* bot = driver->add<game::Autopilot>();
    bot->seed = 3;
    bot->afterCrash = game::Autopilot::AfterCrash::Continue;
    race(map, mode, car);
    const double start = engine::Time::time();
    double t = 0;
    while (t < seconds && !(game::RaceOver::current && game::RaceOver::current->ResultsShown())) {
      if (player) player(t);
      world->frame(frame());
      t = engine::Time::time() - start;
    }
    auto& recorder = game::RunRecorder::Of(*world);
    const int records = game::RaceOver::current ? game::RaceOver::current->TimesShown() : 0;
    recorded = figures(records);
    recorder.EndRun(RunEnd::Reason::Time,
                    game::OverArgs(rules()->mode(), static_cast<int>(rules()->score), rules()->distance, rules()->miss,
                                   rules()->highSpeedAll, rules()->onErrorRoadAllTime),
                    records);
    world->destroy(driver);
    world->frame(1.0 / 60);
    return recorder.LastTape();
  }

  // The tape replayed headless at 1/60 s to its end.
  Figures replay(const std::shared_ptr<const RunTape>& tape) {
    std::string problem;
    game::ReplayRun* run = game::ReplayRun::Begin(*world, tape, &problem);
    EXPECT_TRUE(run) << problem;
    if (!run) return {};
    for (int i = 0; i < 60 * 60 * 20 && !run->Playback().Ended(); ++i) world->frame(1.0 / 60);
    EXPECT_TRUE(run->Playback().Ended());
    EXPECT_EQ(run->Playback().Divergence(), "");
    EXPECT_EQ(run->Playback().Step(), tape->end.step);
    const Figures replayed = figures(run->Playback().TimesShown());
    run->Finish("Start");
    world->frame(1.0 / 60);
    return replayed;
  }

  Figures recorded{};
};

TEST_F(ReplayRunTest, ARunPlayedAtAnyFrameRateReplaysToTheSameRunAtSixtyFramesASecond) {
  // Frames as a busy phone makes them: 5 to 70 ms (up to three physics steps), none alike.
  std::mt19937 jitter(17);
  auto uneven = [&] { return std::uniform_real_distribution<double>(0.005, 0.07)(jitter); };
  auto even = [] { return 1.0 / 60; };
  struct Case {
    int map;
    game::ModeType mode;
    int car;
    std::function<double()> frame;
  };
  for (const Case& c : {Case{0, game::ModeType::One, 0, uneven}, Case{1, game::ModeType::Two, 5, uneven},
                        Case{2, game::ModeType::Timer, 6, uneven}, Case{3, game::ModeType::No, 9, even}}) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " mode " + std::to_string(static_cast<int>(c.mode)));
    // The player takes a hand too: the keys steer while the bot lets go of the arrows, and the
    // view changes twice (the cockpit's view drives the car further down the road).
    double last = 0;
    auto player = [this, &last](double t) {
      const bool left = std::fmod(t, 7.0) > 5.5 && std::fmod(t, 7.0) < 6.0;
      engine::Input::setKey(engine::Key::A, left);
      if (rules() && last < 20 && t >= 20) rules()->SetCameraParent(1);
      if (rules() && last < 35 && t >= 35) rules()->SetCameraParent(0);
      last = t;
    };
    auto tape = record(c.map, c.mode, c.car, 60, c.frame, player);
    engine::Input::setKey(engine::Key::A, false);
    ASSERT_TRUE(tape);
    EXPECT_GT(recorded.distance, 0.5f) << "the run was driven";
    const Figures replayed = replay(tape);
    EXPECT_EQ(replayed, recorded);
  }
}

TEST_F(ReplayRunTest, ASeekBackPlaysTheRaceAgainToTheSameMoment) {
  auto tape = record(1, game::ModeType::Two, 2, 40, [] { return 1.0 / 60; });
  ASSERT_TRUE(tape);
  std::string problem;
  game::ReplayRun* run = game::ReplayRun::Begin(*world, tape, &problem);
  ASSERT_TRUE(run) << problem;
  // To a moment 30 seconds in, as a seek does: held there by the playback.
  auto playTo = [&](uint64_t step) {
    run->Playback().HoldAt(step);
    engine::Time::setPlaybackRate(8);
    for (int i = 0; i < 60 * 60 && !run->Playback().TakeHold(); ++i) world->frame(1.0 / 60);
    return figures(run->Playback().TimesShown());
  };
  const uint64_t at = 1500;
  const Figures first = playTo(at);
  EXPECT_EQ(run->Playback().Step(), at);
  EXPECT_GT(first.distance, 0.2f);
  // Back to the start (the race loaded again) and on to the same step.
  run->Restart();
  const Figures again = playTo(at);
  EXPECT_EQ(run->Playback().Step(), at);
  EXPECT_EQ(again, first);
  EXPECT_EQ(run->Playback().Divergence(), "");
  run->Finish("Start");
  world->frame(1.0 / 60);
}

TEST_F(ReplayRunTest, TheResultsReplayTheRunJustEndedAndBackLeadsToTheGarage) {
  namespace ui = engine::ui;
  engine::Device::setScreenSize(1280, 720);
  engine::EventSystem events(*world);
  auto shownNamed = [this](const std::string& name) {
    Object* o = named(name);
    return o && o->activeInHierarchy();
  };
  auto framesUntil = [&](const std::string& name, int most) {
    for (int i = 0; i < most && !shownNamed(name); ++i) world->frame(1.0 / 60);
    return shownNamed(name);
  };
  race(0, game::ModeType::One, 0);
  ASSERT_TRUE(untilStarted());
  frames(120);
  rules()->CarCollisionOver(nullptr);
  ASSERT_TRUE(framesUntil("imgCrashed", 60 * 4));
  ASSERT_EQ(ui::click(*world, "btnCancel"), "");
  ASSERT_TRUE(framesUntil("btnReplay", 60 * 5)) << "the results offer the run's replay";
  // The interstitial the end of a run brings, closed.
  for (int i = 0; i < 60 * 3 && !shownNamed("btnCloseInterstitial"); ++i) world->frame(1.0 / 60);
  if (shownNamed("btnCloseInterstitial")) ASSERT_EQ(ui::click(*world, "btnCloseInterstitial"), "");
  frames(2);
  const int coins = game::PlayerManager::Instance->Coins();
  ASSERT_EQ(ui::click(*world, "btnReplay"), "");
  frames(2);
  ASSERT_TRUE(game::ReplayViewer::current);
  EXPECT_EQ(world->activeScene(), "Play0");
  EXPECT_TRUE(framesUntil("btnReplayBack", 10));
  frames(60 * 8);
  game::ReplayViewer* viewer = game::ReplayViewer::current;
  ASSERT_GT(viewer->Step(), 300u) << "the run plays back";
  // The viewer's keys: Space pauses (the steps stop), Up plays faster, Left seeks back.
  auto key = [this](engine::Key k) {
    engine::Input::setKey(k, true);
    world->frame(1.0 / 60);
    engine::Input::setKey(k, false);
    world->frame(1.0 / 60);
  };
  key(engine::Key::Space);
  EXPECT_TRUE(viewer->Paused());
  const uint64_t pausedAt = viewer->Step();
  frames(30);
  EXPECT_EQ(viewer->Step(), pausedAt);
  key(engine::Key::Up);
  EXPECT_EQ(viewer->Rate(), 2.0f);
  key(engine::Key::Left);
  for (int i = 0; i < 600 && viewer->Seeking(); ++i) world->frame(1.0 / 60);
  EXPECT_EQ(viewer->Step(), pausedAt - 250) << "five seconds back, still paused";
  EXPECT_TRUE(viewer->Paused());
  ASSERT_EQ(ui::click(*world, "btnReplayBack"), "");
  frames(3);
  EXPECT_FALSE(game::ReplayViewer::current);
  EXPECT_EQ(world->activeScene(), game::GameMgr::Instance->garageName);
  EXPECT_EQ(game::PlayerManager::Instance->Coins(), coins) << "watching earns nothing";
}

}  // namespace
}  // namespace content_test
