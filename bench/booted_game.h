#pragma once
// What the game's benchmarks start from: a game booted on a throwaway profile (its own store in
// a temporary folder, the scenes registered, the "Start" scene loaded, the first-run tips off),
// torn down with its services; and the offscreen 1280x720 window the drawn benchmarks draw in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/profile/player_manager.h"
#include "game/screens/race/pause_view_presenter.h"
#include "platform/desktop_ad_network.h"

namespace bench {

struct BootedGame {
  std::filesystem::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<engine::World> world;
  engine::InputFrame input;

  // `name` tells the profile folders of the benchmarks apart.
  explicit BootedGame(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("highway-" + name + "-bench-" + std::to_string(getpid()))) {
    engine::log::setQuiet(true);
    engine::Device::setScreenSize(1280, 720);
    std::filesystem::remove_all(dir);
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
    engine::Assets::setRoot("assets");
    world = std::make_unique<engine::World>();
    world->addSystem(&input);
    game::content::registerScenes(*world);
    world->loadScene("Start");
    game::PlayerManager::Instance->PlayGameNum(2);
    game::PauseViewPresenter::showTips = false;
  }
  ~BootedGame() {
    world.reset();
    platform::DesktopAdNetwork::instance().reset();
    game::GameContext::DestroyServices();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;
};

// An offscreen window of 1280x720 without vsync, or null with the benchmark skipped.
inline std::unique_ptr<engine::Window> openOffscreenWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.vsync = false;
  std::string err;
  auto window = engine::Window::open(cfg, &err);
  if (!window) state.SkipWithError(("no window: " + err).c_str());
  return window;
}

// The drawn benchmarks' renderer, on an offscreen window of its own: one for the whole
// process, as the game has. Scenery and pictures that live as long as the process free their
// pixels once a renderer holds them, so a second renderer (the next run of a benchmark) would
// find them gone and draw them white. Both are left for the process's exit to take down.
inline engine::Renderer* sharedRenderer(benchmark::State& state) {
  static engine::Window* window = nullptr;
  static engine::Renderer* renderer = nullptr;
  if (!renderer) {
    window = openOffscreenWindow(state).release();
    if (!window) return nullptr;
    renderer = new engine::Renderer(*window);
  }
  renderer->timesPasses = false;
  return renderer;
}

}  // namespace bench
