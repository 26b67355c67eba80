#include "app/run.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"

namespace app {

namespace {
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }
}  // namespace

int run(const Options& o, const std::filesystem::path& exeDir) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  auto root = engine::Assets::findRoot(exeDir);
  if (!root) {
    std::fprintf(stderr, "highway: cannot find the assets folder next to %s or in the working folder\n",
                 exeDir.string().c_str());
    return 1;
  }
  engine::Assets::setRoot(*root);
  engine::Random::seed(o.seed ? *o.seed : static_cast<uint64_t>(std::time(nullptr)));

  std::filesystem::path dataDir = o.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(o.dataDir);
  engine::KeyValueStore store(dataDir / "profile.db");
  engine::KeyValueStore::setCurrent(&store);

  int exitCode = 0;
  {
    engine::World world;
    game::content::registerScenes(world);
    if (o.headless) engine::log::info("running headless: no window, no sound");
    world.loadScene("Start");
    if (!game::GameContext::bootError.empty()) return 1;  // already reported, profile untouched

    const double step = 1.0 / 60.0;
    // With --seconds the headless loop runs as fast as it can (tests, the autopilot);
    // otherwise it keeps to real time like a game would.
    const bool paced = !o.seconds;
    double elapsed = 0;
    auto next = std::chrono::steady_clock::now();
    while (!g_stop && !world.quitRequested()) {
      if (o.seconds && elapsed >= *o.seconds - 1e-9) break;
      world.frame(step);
      elapsed += step;
      if (paced) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
    }
  }
  store.flush();
  engine::KeyValueStore::setCurrent(nullptr);
  return exitCode;
}

}  // namespace app
