#include "app/run.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/backends.h"
#include "app/browser_loop.h"  // the browser build's frame loop
#include "app/desktop_platform.h"
#include "app/direct_race.h"
#include "app/run_loop.h"
#include "app/save_notice.h"
#include "app/script_runner.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/user_folders.h"
#include "engine/platform/window.h"
#include "engine/render/render_scale.h"
#include "engine/render/texture_io.h"
#include "engine/store/background_sync.h"
#include "engine/store/kv_store.h"
#include "game/content/car_templates.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/profile/render_scale_setting.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/replay/replay_shelf.h"
#include "game/screens/garage/garage_layout.h"
#include "game/ui/focus_ring.h"
#include "game/ui/picture.h"

namespace app {

namespace {
std::atomic<int> g_signal{0};
void onSignal(int signal) { g_signal = signal; }

// The assets, the texture loader, the random numbers and the log; a code to exit with when
// there are no assets.
std::optional<int> prepareEngine(const Options& o, const std::filesystem::path& exeDir) {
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
  // The game's trace (a missing sound and the like) is not for a player: off from the start,
  // not only from the boot's last step.
  engine::log::setDebugEnabled(false);
  return std::nullopt;
}

// A script that does not parse is refused before anything starts: a code to exit with then.
std::optional<int> loadScript(const Options& o, std::unique_ptr<ScriptRunner>& script) {
  if (o.script.empty()) return std::nullopt;
  script = std::make_unique<ScriptRunner>();
  if (auto error = script->load(o.script)) {
    std::fprintf(stderr, "highway: %s\n", error->c_str());
    return 2;
  }
  return std::nullopt;
}

// Nobody sees a headless run: its world skips what only changes the picture, and its screens'
// pictures are made at their sizes without being painted.
void choosePresentation(const Options& o, engine::World& world) {
  world.setPresented(!o.headless);
  game::Picture::setPainting(!o.headless);
}

// The scenes, this run's garage layout and render scale, and the title scene; false when the
// boot failed (already reported, the profile untouched).
bool bootGame(const Options& o, engine::World& world) {
  game::content::registerScenes(world);
  game::GarageLayoutChoice::Override(game::GarageLayoutChoice::FromName(o.garage));
  // The resolution settings, or this run's --render-scale and --dynamic-resolution.
  game::RenderScaleSetting::Apply();
  if (o.renderScale == "auto") engine::RenderScale::choose(std::nullopt);
  else if (!o.renderScale.empty()) engine::RenderScale::choose(std::stof(o.renderScale));
  if (o.dynamicResolution == "auto")
    engine::RenderScale::chooseDynamic(std::nullopt);
  else if (!o.dynamicResolution.empty())
    engine::RenderScale::chooseDynamic(o.dynamicResolution == "on");
  world.loadScene("Start");
  return game::GameContext::bootError.empty();
}

// The bot outlives the race scene, so it drives on after a restart. A timed report continues
// its crashes; a race to watch goes on forever, continuing or restarting.
void addAutopilot(const Options& o, engine::World& world) {
  engine::Object* driver = world.create("Autopilot");
  world.dontDestroyOnLoad(driver);
  auto* bot = driver->add<game::Autopilot>();
  bot->seed = engine::Random::currentSeed();
  bot->afterCrash = o.json || o.seconds ? (o.seconds ? game::Autopilot::AfterCrash::Continue
                                                     : game::Autopilot::AfterCrash::Wait)
                                        : game::Autopilot::AfterCrash::Mixed;
}

// The recorded run of --replay, read before anything starts: a file that is not a replay this
// game can read is refused with one line (exit code 2 then), the profile untouched.
std::optional<int> loadReplay(const Options& o, std::shared_ptr<const game::RunTape>& tape) {
  if (o.replay.empty()) return std::nullopt;
  game::TapeRead read = game::ReplayShelf::Read(o.replay);
  if (!read.tape) {
    std::fprintf(stderr, "highway: --replay %s: %s\n", o.replay.c_str(), read.problem.c_str());
    return 2;
  }
  tape = std::make_shared<const game::RunTape>(std::move(*read.tape));
  return std::nullopt;
}

// The race of --play (with its driver) or of --replay; none (and the reason on stderr) when it
// cannot start.
std::unique_ptr<DirectRace> startDirectRace(const Options& o, engine::World& world,
                                            std::shared_ptr<const game::RunTape> tape) {
  auto race = tape ? std::make_unique<DirectRace>(o, std::move(tape)) : std::make_unique<DirectRace>(o);
  if (auto error = race->begin(world)) {
    std::fprintf(stderr, "highway: %s\n", error->c_str());
    return nullptr;
  }
  if (o.autopilot) addAutopilot(o, world);
  return race;
}

// How the part of a run with a world ended: the code to exit with, and whether the game got
// as far as its loop (a run that never did ends at once, without the closing steps).
struct Played {
  int code;
  bool looped;
};

int closeRun(engine::KeyValueStore& store, int exitCode);

// The world and its backends, the game booted in it, the race of --play, and the loop.
Played play(const Options& o, const std::filesystem::path& dataDir, engine::KeyValueStore& store, ScriptRunner* script,
            std::shared_ptr<const game::RunTape> tape) {
  engine::World world;
  Backends backends;
  if (!backends.open(o, world)) return {1, false};
  choosePresentation(o, world);
  // The browser and the clipboard only for a player at a real window.
  DesktopPlatform desktop(o, dataDir, store, world, backends.window && !backends.window->isOffscreen());
  if (!bootGame(o, world)) return {1, false};
  desktop.resumeSessions();
  if (o.picker && !o.playMap) world.loadScene("Picker");
  SaveNotice::create(world, store);
  game::FocusRing::Of(world);  // the pad's focus highlight, over every scene
  std::unique_ptr<DirectRace> race;
  if ((o.playMap || tape) && !(race = startDirectRace(o, world, std::move(tape)))) return {2, false};
  RunLoop loop(o, world, backends.window.get(), backends.renderer.get(), race.get(), script);
#ifdef __EMSCRIPTEN__
  // The page draws only when the game hands each frame back to the browser: its loop calls the
  // frames and ends the run, closing it here; this never returns, so the locals live on.
  runInBrowser([&] { return loop.frame(g_signal); },
               [&] { return exitCodeOnceClosed(closeRun(store, loop.end(g_signal))); }, loop.batchable());
#endif
  return {loop.run(g_signal), true};
}

// The sound device goes and the profile is saved: whatever else happened, a run whose progress
// was not saved ends with a code that says so (exitCodeOnceClosed adds an interruption).
int closeRun(engine::KeyValueStore& store, int exitCode) {
  engine::AudioDevice::close();
  if (!store.flushAndSync()) {
    std::fprintf(stderr, "highway: progress could not be saved: %s\n", store.saveProblem().c_str());
    if (exitCode == 0) exitCode = 3;
  }
  engine::KeyValueStore::setCurrent(nullptr);
  return exitCode;
}
}  // namespace

int run(const Options& o, const std::filesystem::path& exeDir) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (auto code = prepareEngine(o, exeDir)) return *code;
  std::unique_ptr<ScriptRunner> script;
  if (auto code = loadScript(o, script)) return *code;
  std::shared_ptr<const game::RunTape> tape;
  if (auto code = loadReplay(o, tape)) return *code;
  // The sheets are checked before the profile is opened: a bad sheet stops the game without
  // creating a data folder or touching the profile.
  if (auto problem = game::GameContext::CheckData(static_cast<int>(game::content::carTemplates().size()))) {
    engine::log::error(*problem);
    return 1;
  }
  const std::filesystem::path dataDir =
      o.dataDir.empty() ? engine::userDataFolder("highway") : std::filesystem::path(o.dataDir);
#ifndef __EMSCRIPTEN__
  // A commit waits for its write, not for the disk: the disk's sync runs beside the frames (the
  // browser's copy to its storage is already the platform's).
  engine::BackgroundSync sync;
#endif
  engine::KeyValueStore store(dataDir / "profile.db");
#ifndef __EMSCRIPTEN__
  store.syncInBackground(&sync);
#endif
  engine::KeyValueStore::setCurrent(&store);
  // The runs that end are kept beside the profile.
  game::ReplayShelf::folder = dataDir / "replays";
  const Played played = play(o, dataDir, store, script.get(), std::move(tape));
  return played.looped ? closeRun(store, played.code) : played.code;
}

int exitCodeOnceClosed(int code) {
  // A signal after this line needs no handler: nothing is left to close.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // An interrupted run ends as the shell expects of a signal (130 for Ctrl+C).
  return code == 0 && g_signal ? 128 + g_signal : code;
}

}  // namespace app
