// The race content: building a race scene (the scene's objects and its first frame, when the
// player car and the traffic pool are made), and a frame of the race drawn offscreen at
// 1280x720 from the cockpit, on whatever GL the machine has (Mesa's llvmpipe on the build
// machines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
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

namespace {

using engine::World;

// A booted game on a throwaway profile; its services go with it.
struct Game {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("highway-content-bench-" + std::to_string(getpid()));
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<World> world;
  engine::InputFrame input;

  Game() {
    engine::log::setQuiet(true);
    std::filesystem::remove_all(dir);
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
    engine::Assets::setRoot("assets");
    world = std::make_unique<World>();
    world->addSystem(&input);
    game::content::registerScenes(*world);
    world->loadScene("Start");
    game::PlayerManager::Instance->PlayGameNum(2);
    game::PauseViewPresenter::showTips = false;
  }
  ~Game() {
    world.reset();
    game::GameContext::DestroyServices();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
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

// One frame of a race under way, from the driver's seat at 1280x720: the game's frame, the
// mirror and the cockpit camera drawn, shown, and the GPU waited for.
void BM_RaceFrameFromCockpit(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.vsync = false;
  std::string err;
  auto window = engine::Window::open(cfg, &err);
  if (!window) {
    state.SkipWithError(("no window: " + err).c_str());
    return;
  }
  Game g;
  engine::Renderer renderer(*window);
  const int map = static_cast<int>(state.range(0));
  g.select(map, 0);
  g.world->loadScene("Play" + std::to_string(map));
  for (int i = 0; i < 60 * 10 && !(g.rules() && g.rules()->start); ++i) g.world->frame(1.0 / 60);
  if (!g.rules() || !g.rules()->start) {
    state.SkipWithError("the run did not start");
    return;
  }
  game::InputSystem::Instance->Accel(true);
  for (int i = 0; i < 120; ++i) g.world->frame(1.0 / 60);  // up to speed, traffic on the road
  for (auto _ : state) {
    g.world->frame(1.0 / 60);
    renderer.endFrame(*g.world);
    renderer.finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = renderer.stats().drawCalls;
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["cameras"] = renderer.stats().cameras;
}
BENCHMARK(BM_RaceFrameFromCockpit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
