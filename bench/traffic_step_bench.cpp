// One physics step of a race: the player car driving at the 28 km/h floor among 12 traffic
// cars (a third of them sport cars that look ahead), with the spawn points, the recycling
// volume and the road's barriers; on a small scene of boxes and on the game's first map.
// Each is a whole 0.02 s frame (one physics step and one frame step); a frame of no time gives
// the frame step alone. Also parts of the step on their own: the traffic cars' drive and the
// physics world's step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/alloc_count.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/spawn_parent.h"
#include "test_support/booted_game.h"
#include "test_support/test_road.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::World;

engine::Prefab playerCar() {
  return {"car", [](World& w) {
            Object* root = w.create("car");
            root->setTag("Player");
            root->add<engine::Rigidbody>()->setUseGravity(false);
            root->add<engine::BoxCollider>(Vec3(1.8f, 1.3f, 4.2f), Vec3(0, 0.65f, 0));
            Object* body = w.create("Body", root);
            auto* car = root->add<game::LineCarControl>();
            car->Body = body;
            return root;
          }};
}

void buildRace(World& w) {
  test_support::addRoad(w, 100000);
  w.create("Input")->add<game::InputSystem>();
  w.create("Pool")->add<game::PoolW>();
  Object* spawner = w.create("Spawner");
  test_support::addSpawnPoints(w, spawner);
  auto* sp = spawner->add<game::SpawnParent>();
  sp->setEnabled(false);
  Object* anchor = w.create("GamePlay");
  anchor->add<game::GamePlay>()->spawnParent = sp;
}

// A booted game in a temporary folder with the race running and the road full of traffic:
// on a small scene of boxes, or on the game's own first map with its templates. The bare step
// is measured: no frame input.
struct Race : test_support::BootedGame {
  bool ok = false;

  explicit Race(bool gameMap = false) : BootedGame("highway-traffic-bench") {
    framesInput = false;
    engine::Random::seed(7);
    auto scenes = [gameMap](World& w) {
      if (gameMap) {
        game::content::registerScenes(w);
        w.scenes().add("Boot", [](World& bw) { game::content::buildBootObject(bw); });
        return;
      }
      w.scenes().add("Boot", [](World& bw) {
        Object* boot = bw.create("GameContext");
        auto* ctx = boot->add<game::GameContext>();
        ctx->prefabs.assign(10, playerCar());
        for (int i = 0; i < 8; ++i)
          ctx->ais.push_back(test_support::trafficCar(i % 3 == 0 ? game::AIType::SPORT : game::AIType::NORMAL, "traffic"));
        boot->add<game::SoundManager>();
        boot->add<game::TimeWJ>();
      });
      w.scenes().add("Play0", buildRace);
    };
    if (!boot(scenes, "Boot")) return;
    world->frame(0.02);
    world->loadScene("Play0");
    for (int i = 0; i < 50 * 60 && game::PoolW::Instance && game::PoolW::Instance->caraiActive.size() < 12; ++i)
      world->frame(0.02);
    ok = game::PoolW::Instance && game::PoolW::Instance->caraiActive.size() == 12;
  }
};

// Whether the race came up with its twelve traffic cars; the benchmark is skipped otherwise.
bool ready(const Race& race, benchmark::State& state) {
  if (!race.ok) state.SkipWithError("the race did not start with 12 traffic cars");
  return race.ok;
}

// The physics world's step alone, the traffic moved each time as it drives.
void physicsStepOnly(Race& race, benchmark::State& state) {
  auto cars = game::PoolW::Instance->caraiActive;
  for (auto _ : state) {
    state.PauseTiming();
    for (game::CarAI* ai : cars) ai->object().translate(Vec3(0, 0, 0.24f));
    state.ResumeTiming();
    engine::PhysicsWorld::of(*race.world).step(0.02f);
  }
}

// A whole frame of 0.02 s: one physics step (every component's step, the physics world,
// contacts and triggers) plus the frame step, with the spawner and the rules running.
void RaceStepWithTwelveTrafficCars(benchmark::State& state) {
  Race race;
  if (!ready(race, state)) return;
  for (auto _ : state) race.world->frame(0.02);
  state.counters["traffic"] = static_cast<double>(game::PoolW::Instance->caraiActive.size());
}
BENCHMARK(RaceStepWithTwelveTrafficCars)->Unit(benchmark::kMicrosecond);

// The same on the game's first map: its road loop, scenery, car and traffic templates; with
// the heap allocations a step makes (the engine's step makes none once the race is under way;
// game effects that rebuild a mesh while they play, such as crash sparks, count here too).
// As a headless run steps it (nobody sees the picture: no tints, needles or hands posed), and
// as a window's game does, less the drawing itself.
void gameMapStep(benchmark::State& state, bool presented) {
  Race race(true);
  if (!ready(race, state)) return;
  race.world->setPresented(presented);
  const uint64_t before = bench::allocations();
  for (auto _ : state) race.world->frame(0.02);
  state.counters["traffic"] = static_cast<double>(game::PoolW::Instance->caraiActive.size());
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
void GameMapStepWithTwelveTrafficCars(benchmark::State& state) { gameMapStep(state, false); }
BENCHMARK(GameMapStepWithTwelveTrafficCars)->Unit(benchmark::kMicrosecond);
void GameMapStepWithTwelveTrafficCarsPresented(benchmark::State& state) { gameMapStep(state, true); }
BENCHMARK(GameMapStepWithTwelveTrafficCarsPresented)->Unit(benchmark::kMicrosecond);

// The game map's frame with no physics step in it (a frame of no time): what the frame step
// of the screens, routines and after-movement step costs. The physics step is the difference.
void GameMapFrameWithoutPhysicsStep(benchmark::State& state) {
  Race race(true);
  if (!ready(race, state)) return;
  for (auto _ : state) race.world->frame(0);
}
BENCHMARK(GameMapFrameWithoutPhysicsStep)->Unit(benchmark::kMicrosecond);

// The game map's step with the traffic taken off the road: what the twelve cars add.
void GameMapStepWithNoTraffic(benchmark::State& state) {
  Race race(true);
  if (!ready(race, state)) return;
  auto* pool = game::PoolW::Instance;
  pool->aiNum = 0;
  while (!pool->caraiActive.empty()) pool->HideAICar(&pool->caraiActive.front()->object());
  for (auto _ : state) race.world->frame(0.02);
}
BENCHMARK(GameMapStepWithNoTraffic)->Unit(benchmark::kMicrosecond);

// The game map's physics world step alone, the traffic moved as it drives.
void GameMapPhysicsStepOnly(benchmark::State& state) {
  Race race(true);
  if (ready(race, state)) physicsStepOnly(race, state);
}
BENCHMARK(GameMapPhysicsStepOnly)->Unit(benchmark::kMicrosecond);

// The 12 traffic cars' own drive for one step, looking ahead included.
void TrafficDriveOnly(benchmark::State& state) {
  Race race;
  if (!ready(race, state)) return;
  auto cars = game::PoolW::Instance->caraiActive;
  race.world->clock().delta = 0.02f;
  for (auto _ : state)
    for (game::CarAI* ai : cars) ai->fixedUpdate();
}
BENCHMARK(TrafficDriveOnly)->Unit(benchmark::kMicrosecond);

// The same on the small box scene.
void PhysicsStepOnly(benchmark::State& state) {
  Race race;
  if (ready(race, state)) physicsStepOnly(race, state);
}
BENCHMARK(PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
