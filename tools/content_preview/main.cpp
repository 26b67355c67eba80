// Drives a race offscreen and writes what a camera sees, for looking at the cars and maps
// while working on them.
//   content_preview --map N --car ID [--mode One|Two|Timer|No] [--view 0..3] [--at SECONDS]
//                   [--throttle] [--steer S] [--look X,Y,Z] [--from X,Y,Z] [--hide NAME]...
//                   [--size WxH] --out FILE.png
// --from/--look place a free camera (in the car's frame, --look the point it aims at) instead
// of the car's own view.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/store/kv_store.h"
#include "game/content/scenes.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"

using namespace engine;

namespace {
// True only when all three numbers parse. sscanf stores as it goes, so "1,2" gives false yet has
// already changed x and y; for --from, false leaves the free camera off.
bool vec3(const char* s, Vec3& out) { return std::sscanf(s, "%f,%f,%f", &out.x, &out.y, &out.z) == 3; }
}  // namespace

// Exits with 2 for an unknown option and 1 when no assets folder or window is to be had. Whether
// the image was written is told by the printed line, not by the exit status.
int main(int argc, char** argv) {
  int map = 0, car = 0, view = -1, width = 1280, height = 720;
  std::string mode = "One", out = "preview.png";
  double at = 5;
  bool throttle = false, free = false, traffic = false;
  float steer = 0;
  Vec3 from(0), look(0);
  std::vector<std::string> hide;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances i past the value, so the loop does not read it as an option. After the last
    // argument it gives "", which atoi and atof turn into 0.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--map") map = std::atoi(next());
    else if (a == "--car") car = std::atoi(next());
    else if (a == "--mode") mode = next();
    else if (a == "--view") view = std::atoi(next());
    else if (a == "--at") at = std::atof(next());
    else if (a == "--throttle") throttle = true;
    else if (a == "--steer") steer = static_cast<float>(std::atof(next()));
    else if (a == "--from") free = vec3(next(), from);
    else if (a == "--look") vec3(next(), look);
    else if (a == "--hide") hide.push_back(next());
    else if (a == "--size") std::sscanf(next(), "%dx%d", &width, &height);
    else if (a == "--out") out = next();
    else if (a == "--traffic") traffic = true;
    else {
      std::fprintf(stderr, "content_preview: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // The final 0 keeps a driver already set in the environment. SDL reads this when video starts,
  // so it has to come before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  log::setQuiet(true);
  std::optional<std::filesystem::path> root;
  // Climbs from the executable's folder: /a/build/tool tries /a/build, then /a, and stops at /,
  // which has no relative path.
  for (auto dir = std::filesystem::absolute(argv[0]).parent_path(); !root && dir.has_relative_path(); dir = dir.parent_path())
    root = Assets::findRoot(dir);
  if (!root) {
    std::fprintf(stderr, "content_preview: no assets folder found\n");
    return 1;
  }
  Assets::setRoot(*root);
  Random::seed(1);
  // The process id keeps simultaneous runs apart, and clearing the folder makes each run start
  // from an empty profile.
  auto dataDir = std::filesystem::temp_directory_path() / ("content_preview-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  KeyValueStore store(dataDir / "profile.db");
  KeyValueStore::setCurrent(&store);
  {
    // These locals go away at the end of the block, while the store is still open and current.
    WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.vsync = false;
    auto window = Window::open(cfg);
    if (!window) return 1;
    World world;
    Renderer renderer(*window);
    world.addSystem(&renderer);
    game::content::registerScenes(world);
    // The managers' Instance pointers are dereferenced right below, so this scene has to come
    // first.
    world.loadScene("Start");
    game::PlayerManager::Instance->PlayGameNum(5);  // no first-run reminder
    game::PlayerManager::Instance->FristHS(false);
    game::PlayerManager::Instance->FristCC(false);
    game::PlayerManager::Instance->FristCCombo(false);
    game::PlayerManager::Instance->FristErrorRoad(false);
    auto* maps = game::MapManager::Instance;
    maps->currentMap = maps->mapList[static_cast<size_t>(map)].get();
    // The match is case-sensitive, and any other word means One.
    maps->currentMap->type = mode == "Two" ? game::ModeType::Two : mode == "Timer" ? game::ModeType::Timer
                             : mode == "No" ? game::ModeType::No : game::ModeType::One;
    game::CarManager::Instance->currentCar = game::CarManager::Instance->cars[static_cast<size_t>(car)].get();
    // Map, mode and car are chosen before this load, so they are in place when the race scene is
    // built.
    world.loadScene("Play" + std::to_string(map));
    Camera* freeCam = nullptr;
    bool viewSet = false;
    // The second limit ends the run when game time is slowed or stopped: with --at 5 it gives up
    // at 35 unscaled seconds.
    while (Time::time() < at && Time::unscaledTime() < at + 30) {
      auto* rules = game::GameMgr::Instance ? game::GameMgr::Instance->GameController : nullptr;
      if (rules && rules->start) {
        if (throttle && game::InputSystem::Instance && game::InputSystem::Instance->MotorInput() == 0)
          game::InputSystem::Instance->Accel(true);
        // Applied once, after the start, so a later camera change by the game stands.
        if (view >= 0 && !viewSet) {
          rules->currentCameraParentIndex = view;
          rules->SetCameraParent(view);
          viewSet = true;
        }
      }
      // Written again before every frame, unlike the view.
      if (steer != 0 && game::InputSystem::Instance && rules && rules->start) {
        // Steering as the keyboard would give it.
        if (auto* c = rules->lineCarControl) c->steerInput = steer;
      }
      // A fixed step, so the race does not depend on how fast the machine draws.
      world.frame(1.0 / 60);
    }
    for (const std::string& name : hide)
      for (auto& o : world.objects())
        if (o->name() == name) o->setActive(false);
    if (traffic) {
      // Every traffic template in a row across the road ahead of the car.
      Object* carObj = game::GamePlay::Instance ? game::GamePlay::Instance->car() : nullptr;
      Vec3 base = carObj ? carObj->position() : Vec3(0);
      const auto& ais = game::GameContext::gameContext->ais;
      for (size_t i = 0; i < ais.size(); ++i) {
        // Four columns from x -7 to 7, rows 13 apart: i = 5 is column 1, row 1, so x is about
        // -2.33 and z is 27.
        float x = -7.0f + 14.0f * static_cast<float>(i % 4) / 3.0f, z = 14 + 13.0f * static_cast<float>(i / 4);
        // Subtracting base.x cancels the car's sideways position, so the columns stay fixed on the
        // road while z counts from the car.
        world.instantiate(ais[i], base + Vec3(x - base.x, 0, z), i % 2 ? lookRotation(Vec3(0, 0, -1)) : kIdentity);
      }
      world.frame(1.0 / 60);
    }
    if (free) {
      Object* carObj = game::GamePlay::Instance ? game::GamePlay::Instance->car() : nullptr;
      // Without a car the identity matrix makes --from and --look world coordinates.
      Mat4 m = carObj ? carObj->localToWorld() : Mat4(1);
      Object* o = world.create("PreviewCamera");
      Vec3 p = Vec3(m * Vec4(from, 1)), target = Vec3(m * Vec4(look, 1));
      o->setPosition(p);
      o->setRotation(lookRotation(target - p));
      freeCam = o->add<Camera>();
      freeCam->depth = 10;
      freeCam->nearClip = 0.05f;
      freeCam->farClip = 500;
    }
    // The request must precede the frame that fulfils it; the result is read after.
    renderer.requestScreenshot(out);
    world.frame(1.0 / 60);
    std::printf("%s: %s\n", out.c_str(), renderer.lastScreenshotOk() ? "written" : "failed");
  }
  KeyValueStore::setCurrent(nullptr);
  // With an error code remove_all does not throw on a filesystem error, so a failed cleanup leaves
  // the exit status alone.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return 0;
}
