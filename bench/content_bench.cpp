// The race content: building a race scene (the scene's objects and its first frame, when the
// player car and the traffic pool are made), and a frame of the race drawn offscreen at
// 1280x720 from the cockpit, on whatever GL the machine has (Mesa's llvmpipe on the build
// machines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/shared_renderer.h"
#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/platform/window.h"
#include "engine/render/render_scale.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "engine/ui/overlay.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/screens/race/pause_view_presenter.h"
#include "test_support/booted_game.h"

namespace {

using engine::World;

// A booted game on a throwaway profile, and the map and car of its next race.
struct Game : test_support::BootedGame {
  Game() : BootedGame("highway-content-bench") {
    engine::log::setQuiet(true);
    engine::Device::setScreenSize(1280, 720);
    boot(game::content::registerScenes, "Start");
  }
  void select(int map, int car) {
    auto* maps = game::MapManager::Instance;
    maps->currentMap = maps->mapList[static_cast<size_t>(map)].get();
    maps->currentMap->type = game::ModeType::One;
    game::CarManager::Instance->currentCar = game::CarManager::Instance->cars[static_cast<size_t>(car)].get();
  }
  game::GameController* rules() const { return game::GameMgr::Instance->GameController; }
};

// Loading "PlayN" and stepping its first frame. The meshes, textures and roadside are made on
// the first load and kept, so the time of that first load is reported apart.
void BM_BuildRaceScene(benchmark::State& state) {
  Game g;
  const int map = static_cast<int>(state.range(0));
  g.select(map, 0);
  auto t0 = std::chrono::steady_clock::now();
  g.world->loadScene("Play" + std::to_string(map));
  g.world->frame(1.0 / 60);
  state.counters["first_load_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) {
    g.world->loadScene("Play" + std::to_string(map));
    g.world->frame(1.0 / 60);
  }
  state.counters["objects"] = static_cast<double>(g.world->objectCount());
}
BENCHMARK(BM_BuildRaceScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A headless race under way, frame by frame as the headless loop runs it (1/60 s each):
// how many seconds of game time pass in a second of wall time.
void BM_HeadlessRace(benchmark::State& state) {
  Game g;
  g.world->setPresented(false);  // as the headless loop has it: nobody sees the picture
  const int map = static_cast<int>(state.range(0));
  g.select(map, 0);
  g.world->loadScene("Play" + std::to_string(map));
  for (int i = 0; i < 60 * 10 && !(g.rules() && g.rules()->start); ++i) g.world->frame(1.0 / 60);
  if (!g.rules() || !g.rules()->start) {
    state.SkipWithError("the run did not start");
    return;
  }
  for (auto _ : state) g.world->frame(1.0 / 60);
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRace)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// CPU time of the whole process, every thread, in milliseconds.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A race under way on a map, seen from the driver's seat at 1280x720 with the heads-up
// display over it, as the game draws it.
struct CockpitRace {
  std::unique_ptr<Game> game;
  engine::Renderer* renderer = nullptr;
  std::unique_ptr<engine::UiOverlay> hud;

  bool open(benchmark::State& state, int map) {
    renderer = bench::sharedRenderer(state);
    if (!renderer) return false;
    game = std::make_unique<Game>();
    hud = std::make_unique<engine::UiOverlay>(*game->world);
    engine::addOverlaySource(hud.get());
    game->select(map, 0);
    game->world->loadScene("Play" + std::to_string(map));
    for (int i = 0; i < 60 * 10 && !(game->rules() && game->rules()->start); ++i) game->world->frame(1.0 / 60);
    if (!game->rules() || !game->rules()->start) {
      state.SkipWithError("the run did not start");
      return false;
    }
    game::InputSystem::Instance->Accel(true);
    for (int i = 0; i < 120; ++i) game->world->frame(1.0 / 60);  // up to speed, traffic on the road
    for (int i = 0; i < 5; ++i) frame();  // shaders compiled, meshes and textures uploaded
    return true;
  }
  ~CockpitRace() {
    if (hud) engine::removeOverlaySource(hud.get());
    hud.reset();
    game.reset();
  }
  // A frame as the game shows it: the game's frame, drawn and shown; showing waits for the
  // frame before it, so one frame at most is being shaded while the next is prepared.
  void show() {
    game->world->frame(1.0 / 60);
    renderer->endFrame(*game->world);
  }
  // The same, and then waited for until the GL has finished it.
  void frame() {
    show();
    renderer->finish();
  }
};

// Frames of a race under way, shown one after another as the game shows them: the game's
// frame, the mirror, the cockpit camera and the heads-up display drawn and shown. For the
// figure on a phone-sized budget run it as LP_NUM_THREADS=2 taskset -c 0,1 (llvmpipe on two
// threads and two cores).
void BM_RaceFrameFromCockpit(benchmark::State& state) {
  CockpitRace race;
  if (!race.open(state, static_cast<int>(state.range(0)))) return;
  const double cpu0 = processCpuMs();
  for (auto _ : state) race.show();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const auto& st = race.renderer->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // CPU time of every thread (the game's and the rasteriser's) per frame: the work a frame
  // costs, which other load on the machine changes far less than the wall clock.
  state.counters["cpu_ms"] = (processCpuMs() - cpu0) / n;
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["cameras"] = st.cameras;
}
BENCHMARK(BM_RaceFrameFromCockpit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame on map 0 with the 3D picture drawn at a chosen share of the screen's size (in
// per cent; the UI at full size): what the resolution setting trades. BM_RaceFrameFromCockpit
// draws at the automatic scale of the GL.
void BM_RaceFrameAtRenderScale(benchmark::State& state) {
  engine::RenderScale::choose(static_cast<float>(state.range(0)) / 100.0f);
  CockpitRace race;
  if (race.open(state, 0)) {
    const double cpu0 = processCpuMs();
    for (auto _ : state) race.show();
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (processCpuMs() - cpu0) / n;
  }
  engine::RenderScale::choose(std::nullopt);
}
BENCHMARK(BM_RaceFrameAtRenderScale)->Arg(100)->Arg(85)->Arg(75)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where a race frame's time goes: each pass (every camera, then the overlay of screens and
// labels) waited for and timed on its own, in milliseconds, with its draws and triangles.
void BM_RaceFramePasses(benchmark::State& state) {
  CockpitRace race;
  if (!race.open(state, static_cast<int>(state.range(0)))) return;
  race.renderer->timesPasses = true;
  // Counting pixels changes the rasteriser's shader variants: compiled before timing.
  for (int i = 0; i < 3; ++i) race.frame();
  std::map<std::string, double> ms, draws, triangles, pixels;
  for (auto _ : state) {
    race.frame();
    for (const auto& p : race.renderer->stats().passes) {
      ms[p.name] += p.ms;
      draws[p.name] = p.drawCalls;
      triangles[p.name] = p.triangles;
      pixels[p.name] = p.pixels;
    }
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  for (auto& [name, total] : ms) {
    state.counters[name + "_ms"] = total / n;
    state.counters[name + "_draws"] = draws[name];
    state.counters[name + "_tris"] = triangles[name];
    state.counters[name + "_kpixels"] = pixels[name] / 1000;
  }
}
BENCHMARK(BM_RaceFramePasses)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

