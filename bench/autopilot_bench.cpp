// A headless race on the autopilot, on each of the game's maps, as the soak and the
// benchmarks drive it: game seconds run per second of wall time (the counter "game_s/s"),
// crashes continued through the rewarded video as they come. Also one decision of the bot
// on a busy road, alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/autopilot/autopilot_brain.h"
#include "game/race/game_controller.h"
#include "game/screens/race/pause_view_presenter.h"
#include "platform/desktop_ad_network.h"
#include "bench/bot_race.h"
#include "test_support/booted_game.h"

namespace {

using engine::World;

// The bot's race on `map`, started and up to speed among the traffic.
struct BotRace : bench_support::BotRace {
  bool ok = false;

  explicit BotRace(int map) : bench_support::BotRace("highway-autopilot-bench", map) {
    if (!loaded) return;
    for (int i = 0; i < 60 * 20 && !(rules() && rules()->start); ++i) world->frame(1.0 / 60);
    for (int i = 0; i < 60 * 10; ++i) world->frame(1.0 / 60);  // up to speed among the traffic
    ok = rules() && rules()->start;
  }
};

// One iteration: a second of the race, sixty frames of 1/60 s.
void BM_AutopilotRace(benchmark::State& state) {
  BotRace race(static_cast<int>(state.range(0)));
  if (!race.ok) {
    state.SkipWithError("the race did not start");
    return;
  }
  const double start = engine::Time::time();
  for (auto _ : state)
    for (int i = 0; i < 60; ++i) race.world->frame(1.0 / 60);
  state.counters["game_s/s"] = benchmark::Counter(engine::Time::time() - start, benchmark::Counter::kIsRate);
  if (auto* rules = race.rules()) state.counters["km"] = rules->distance;
}
BENCHMARK(BM_AutopilotRace)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The bot's decision on a busy road: twelve cars over four lanes, a plan made each time.
void BM_AutopilotDecision(benchmark::State& state) {
  game::RoadView v;
  v.lanes = {-5.25f, -1.75f, 1.75f, 5.25f};
  v.x = 1.75f;
  v.z = 0;
  v.vz = 45;
  v.speed = 35;
  v.worldPerModel = 1.3f;
  v.maxSpeed = 40;
  for (int i = 0; i < 12; ++i) {
    game::RoadCar c;
    c.x = c.targetX = v.lanes[static_cast<size_t>(i % 4)];
    c.z = 20.0f + 13.0f * static_cast<float>(i);
    c.vz = 12;
    v.cars.push_back(c);
  }
  game::AutopilotBrain::Style steady;
  steady.lapsesPerMinute = 0;
  game::AutopilotBrain brain(1, steady);
  for (auto _ : state) {
    brain.reset();  // a fresh plan every time
    benchmark::DoNotOptimize(brain.decide(v, 1.0f / 60));
  }
}
BENCHMARK(BM_AutopilotDecision)->Unit(benchmark::kMicrosecond);

}  // namespace
