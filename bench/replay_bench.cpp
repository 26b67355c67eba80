// Replays: a minute of the bot's driving, recorded, then re-driven headless from its tape as
// --replay FILE --headless does (game seconds re-driven per second of wall time, the counter
// "game_s/s"); and the replay file of ten minutes of it written and read back.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/content/scenes.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/game_controller.h"
#include "game/race/over_args.h"
#include "game/race/replay/replay_run.h"
#include "game/race/replay/run_playback.h"
#include "game/race/replay/run_recorder.h"
#include "platform/desktop_ad_network.h"
#include "bench/bot_race.h"
#include "test_support/booted_game.h"

namespace {

// A booted game and a minute of the bot's run on map 1, recorded.
struct RecordedRun : bench_support::BotRace {
  std::shared_ptr<const game::RunTape> tape;

  RecordedRun() : BotRace("highway-replay-bench", 1) {
    if (!loaded) return;
    for (int i = 0; i < 60 * 60; ++i) world->frame(1.0 / 60);
    game::GameController* r = rules();
    if (!r) return;
    auto& recorder = game::RunRecorder::Of(*world);
    recorder.EndRun(game::RunEnd::Reason::Time,
                    game::OverArgs(r->mode(), static_cast<int>(r->score), r->distance, r->miss, r->highSpeedAll,
                                   r->onErrorRoadAllTime),
                    0);
    world->destroy(driver);
    world->frame(1.0 / 60);
    tape = recorder.LastTape();
  }
};

// One iteration: the whole recorded minute re-driven, at the fixed step a headless replay has.
void BM_ReplayRedrive(benchmark::State& state) {
  RecordedRun run;
  if (!run.tape) {
    state.SkipWithError("the run was not recorded");
    return;
  }
  double gameSeconds = 0;
  for (auto _ : state) {
    game::ReplayRun* replay = game::ReplayRun::Begin(*run.world, run.tape);
    if (!replay) {
      state.SkipWithError("the tape would not play");
      return;
    }
    while (!replay->Playback().Ended()) run.world->frame(1.0 / 60);
    gameSeconds += static_cast<double>(replay->Playback().Step()) * engine::Time::fixedDelta();
    replay->Finish("Start");
    run.world->frame(1.0 / 60);
  }
  state.counters["game_s/s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["bytes/min"] = static_cast<double>(game::encodeRunTape(*run.tape).size()) * 60.0 /
                                (static_cast<double>(run.tape->end.step) * engine::Time::fixedDelta());
}
BENCHMARK(BM_ReplayRedrive)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Ten minutes of controls that change every few steps, as the bot's arrows do, written and
// read back.
void BM_ReplayFile(benchmark::State& state) {
  game::RunTape tape;
  game::DriverSample s{.throttle = true, .steer = game::DriverSample::Steer::Arrows};
  for (uint64_t step = 0; step < 30000; ++step) {
    s.left = step % 7 < 2;
    s.right = step % 11 < 3;
    tape.Add(step, s);
  }
  tape.end.step = 30000;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = game::encodeRunTape(tape);
    const game::TapeRead read = game::decodeRunTape(file.data(), file.size());
    benchmark::DoNotOptimize(read.tape);
    bytes += file.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReplayFile)->Unit(benchmark::kMicrosecond);

}  // namespace
