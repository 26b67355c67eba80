#include "app/run.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/browser_loop.h"  // the browser build's frame loop
#include "app/desktop_platform.h"
#include "app/direct_race.h"
#include "app/save_notice.h"
#include "app/script_runner.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/device.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/user_folders.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/program_cache.h"
#include "engine/render/render_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_io.h"
#include "engine/store/kv_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/overlay.h"
#include "game/content/car_templates.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/profile/render_scale_setting.h"
#include "game/race/autopilot/autopilot.h"
#include "game/screens/garage/garage_layout.h"
#include "game/ui/picture.h"

namespace app {

namespace {
std::atomic<int> g_signal{0};
void onSignal(int signal) { g_signal = signal; }

// Where the GL driver's binaries of the game's shader programs are kept between runs (a cache:
// anything in it may go).
std::filesystem::path shaderCacheDir() {
  const std::filesystem::path cache = engine::userCacheFolder("highway");
  return cache.empty() ? cache : cache / "shaders";
}

// The backends for this run: a window with its renderer and event pump, or none (headless).
struct Backends {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::EventPump> events;
  std::unique_ptr<engine::Renderer> renderer;
  engine::InputFrame headlessInput;
  engine::AudioSystem audio;
  std::unique_ptr<engine::EventSystem> uiEvents;
  std::unique_ptr<engine::UiOverlay> uiOverlay;

  ~Backends() {
    if (uiOverlay) engine::removeOverlaySource(uiOverlay.get());
  }

  // Returns false (with the reason on stderr) when a window was wanted and none could be had.
  bool open(const Options& o, engine::World& world) {
    if (!o.headless) {
      engine::WindowConfig config;
      config.width = o.width;
      config.height = o.height;
      config.fullscreen = o.fullscreen;
      config.gles = o.gles;
      std::string error;
      window = engine::Window::open(config, &error);
      if (!window) {
        std::fprintf(stderr, "highway: cannot open a window: %s (try --headless, or SDL_VIDEODRIVER=offscreen)\n",
                     error.c_str());
        return false;
      }
      events = std::make_unique<engine::EventPump>(*window);
      world.addSystem(events.get());
    } else {
      world.addSystem(&headlessInput);
    }
    // The UI routes pointers after the input backend has read them, in both modes.
    uiEvents = std::make_unique<engine::EventSystem>(world);
    uiOverlay = std::make_unique<engine::UiOverlay>(world);
    engine::addOverlaySource(uiOverlay.get());
    engine::AudioDevice::open(o.headless);
    audio.setListenerFallback([](engine::World&) -> engine::Object* {
      engine::Camera* cam = engine::Camera::main();
      return cam ? &cam->object() : nullptr;
    });
    world.addSystem(&audio);
    if (window) {
      engine::ProgramCache::setFolder(shaderCacheDir());
      renderer = std::make_unique<engine::Renderer>(*window);
      world.addSystem(renderer.get());
      engine::log::info("window: " + window->rendererName() + ", " + window->glVersion());
    } else {
      engine::log::info("running headless: no window, no sound");
    }
    return true;
  }
};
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
  engine::registerTextureLoader();
  engine::Random::seed(o.seed ? *o.seed : static_cast<uint64_t>(std::time(nullptr)));
  if (o.json) engine::log::setQuiet(true);

  // A script that does not parse is refused before anything starts.
  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) {
    script = std::make_unique<ScriptRunner>();
    if (auto error = script->load(o.script)) {
      std::fprintf(stderr, "highway: %s\n", error->c_str());
      return 2;
    }
  }

  // The sheets are checked before the profile is opened: a bad sheet stops the game without
  // creating a data folder or touching the profile.
  if (auto problem = game::GameContext::CheckData(static_cast<int>(game::content::carTemplates().size()))) {
    engine::log::error(*problem);
    return 1;
  }

  std::filesystem::path dataDir = o.dataDir.empty() ? engine::userDataFolder("highway") : std::filesystem::path(o.dataDir);
  engine::KeyValueStore store(dataDir / "profile.db");
  engine::KeyValueStore::setCurrent(&store);

  int exitCode = 0;
  bool reported = false;
  // After the frames: sound off, the profile saved, and the exit code that says how it went.
  auto finishRun = [&] {
    engine::AudioDevice::close();
    // Whatever else happened, a run whose progress was not saved ends with a code that says so.
    if (!store.flush()) {
      std::fprintf(stderr, "highway: progress could not be saved: %s\n", store.saveProblem().c_str());
      if (exitCode == 0) exitCode = 3;
    }
    engine::KeyValueStore::setCurrent(nullptr);
    // An interrupted run ends as the shell expects of a signal (130 for Ctrl+C).
    if (exitCode == 0 && g_signal) exitCode = 128 + g_signal;
    return exitCode;
  };
  {
    engine::World world;
    Backends backends;
    if (!backends.open(o, world)) return 1;
    // Nobody sees a headless run: its world skips what only changes the picture, and its
    // screens' pictures are made at their sizes without being painted.
    world.setPresented(!o.headless);
    game::Picture::setPainting(!o.headless);
    // The browser and the clipboard only for a player at a real window.
    DesktopPlatform desktop(o, dataDir, store, world, backends.window && !backends.window->isOffscreen());
    game::content::registerScenes(world);
    game::GarageLayoutChoice::Override(game::GarageLayoutChoice::FromName(o.garage));
    // The resolution setting, or this run's --render-scale.
    game::RenderScaleSetting::Apply();
    if (o.renderScale == "auto") engine::RenderScale::choose(std::nullopt);
    else if (!o.renderScale.empty()) engine::RenderScale::choose(std::stof(o.renderScale));
    world.loadScene("Start");
    if (!game::GameContext::bootError.empty()) return 1;  // already reported, profile untouched
    desktop.resumeSessions();
    if (o.picker && !o.playMap) world.loadScene("Picker");
    SaveNotice::create(world, store);

    std::unique_ptr<DirectRace> race;
    if (o.playMap) {
      race = std::make_unique<DirectRace>(o);
      if (auto error = race->begin(world)) {
        std::fprintf(stderr, "highway: %s\n", error->c_str());
        return 2;
      }
      if (o.autopilot) {
        // The bot outlives the race scene, so it drives on after a restart. A timed report
        // continues its crashes; a race to watch goes on forever, continuing or restarting.
        engine::Object* driver = world.create("Autopilot");
        world.dontDestroyOnLoad(driver);
        auto* bot = driver->add<game::Autopilot>();
        bot->seed = engine::Random::currentSeed();
        bot->afterCrash = o.json || o.seconds ? (o.seconds ? game::Autopilot::AfterCrash::Continue
                                                           : game::Autopilot::AfterCrash::Wait)
                                              : game::Autopilot::AfterCrash::Mixed;
      }
    }

    // Offscreen and headless runs step a fixed 1/60 s a frame as fast as they can, so a
    // screenshot or a report at a given game time is the same on every run; a window on a
    // real display keeps to real time.
    const double step = 1.0 / 60.0;
    const bool fixedStep = !backends.window || backends.window->isOffscreen() || !o.screenshot.empty();
    const bool paced = !backends.window && !o.seconds && !race && o.screenshot.empty() && !script;
    double elapsed = 0;
    auto last = std::chrono::steady_clock::now();
    [[maybe_unused]] auto next = last;  // the pacing of a headless run (not in a browser)
    // --stats: the time from the start of one frame to the start of the next.
    engine::FrameStats frameTimes;
    auto frameStart = last;
    uint64_t framesTimed = world.clock().frameCount;
    auto timeFrame = [&] {
      auto now = std::chrono::steady_clock::now();
      if (world.clock().frameCount > framesTimed)
        frameTimes.add(std::chrono::duration<double, std::milli>(now - frameStart).count());
      framesTimed = world.clock().frameCount;
      frameStart = now;
    };
    // One frame; false when the run is over.
    auto frame = [&]() -> bool {
      if (g_signal || world.quitRequested()) return false;
      if (o.stats) timeFrame();
      if (o.seconds && !race && elapsed >= *o.seconds - 1e-9) return false;
      if (script) {
        auto status = script->beforeFrame(world, backends.renderer.get());
        if (status == ScriptRunner::Status::Failed) {
          std::fprintf(stderr, "highway: %s\n", script->failure().c_str());
          exitCode = 1;
          return false;
        }
        if (status == ScriptRunner::Status::Done) return false;
      }
      double dt = step;
      if (!fixedStep) {
        auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt <= 0) dt = 1e-4;
      }
      bool shotDue = !o.screenshot.empty() && backends.renderer &&
                     (engine::Time::time() + dt * world.clock().scale >= o.at - 1e-9 ||
                      elapsed > o.at + 60.0);  // a game frozen for a minute: take it anyway
      if (shotDue) backends.renderer->requestScreenshot(o.screenshot);
      world.frame(dt);
      elapsed += dt;
      if (shotDue) {
        if (!backends.renderer->lastScreenshotOk()) {
          std::fprintf(stderr, "highway: cannot write the screenshot %s\n", o.screenshot.c_str());
          exitCode = 1;
        }
        return false;
      }
      // A reported race (--json or --seconds) ends with its run; a race to play goes on to the
      // game-over screen and whatever the player chooses there.
      if (race && (o.json || o.seconds) && race->finished(world)) {
        if (o.json) race->printReport(stdout);
        reported = true;
        return false;
      }
#ifndef __EMSCRIPTEN__
      if (paced) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
#endif
      return true;
    };
    auto afterFrames = [&] {
      if (o.stats) {
        timeFrame();
        std::fprintf(stderr, "highway: %s\n", engine::FrameStats::format(frameTimes.summary()).c_str());
      }
      // A report was asked for and the run ended before the race did: say so, print no record.
      if (o.json && !reported && exitCode == 0) {
        std::fprintf(stderr, "highway: the run ended before the race did (%s); no report\n",
                     g_signal ? "interrupted" : script ? "the script ended" : "the game quit");
        exitCode = 1;
      }
    };
#ifdef __EMSCRIPTEN__
    // The page draws only when the game hands each frame back to the browser: its loop calls
    // the frames (a fixed-step run several at a time) and ends the run; this never returns.
    runInBrowser(frame, [&] {
      afterFrames();
      return finishRun();
    }, fixedStep && !paced);
#endif
    while (frame()) {
    }
    afterFrames();
  }
  return finishRun();
}

}  // namespace app
