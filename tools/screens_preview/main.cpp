// Draws the race screens in each of their states into PNG files, offscreen, at a window size:
//   SDL_VIDEODRIVER=offscreen screens_preview OUT_DIR [WIDTH HEIGHT]
// A plain road and sky stand behind them; the screens are driven through their own operations
// and buttons, as the race would, with no car.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input_frame.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_io.h"
#include "engine/store/kv_store.h"
#include "engine/ui/automation.h"
#include "engine/ui/event_system.h"
#include "engine/ui/overlay.h"
#include "game/core/game_context.h"
#include "game/core/time_wj.h"
#include "game/profile/set_manager.h"
#include "game/race/input_system.h"
#include "game/race/over_args.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/screens/race/race_screens.h"
#include "platform/desktop_ad_network.h"

using namespace engine;

namespace {
// Sets up a complete world with a profile store, services, race screens and input, then walks the
// screens through a fixed script and saves a picture at each stop. The script calls the presenters
// directly or clicks buttons by name, and advances the world in steps of a sixtieth of a second.
// Every stop builds on the state left by the one before, so steps can't be reordered or dropped
// freely. The backdrop is only scenery behind the screens; its road lies 0.01 above the grass so
// that the two don't flicker.
void backdrop(World& w) {
  Object* cam = w.create("Camera");
  cam->setPosition(Vec3(0, 1.2f, 0));
  cam->setEulerAngles(Vec3(4, 0, 0));
  cam->add<Camera>()->fieldOfView = 60;
  Object* sun = w.create("Sun");
  sun->setEulerAngles(Vec3(50, 30, 0));
  sun->add<Light>();
  auto road = std::make_shared<Mesh>(shapes::plane(14, 600));
  auto grass = std::make_shared<Mesh>(shapes::plane(400, 600));
  Object* r = w.create("Road");
  r->setPosition(Vec3(0, 0.01f, 300));
  r->add<MeshRenderer>(road, std::make_shared<Material>(ShaderKind::Lit, Vec4(0.25f, 0.26f, 0.28f, 1)));
  Object* g = w.create("Grass");
  g->setPosition(Vec3(0, 0, 300));
  g->add<MeshRenderer>(grass, std::make_shared<Material>(ShaderKind::Lit, Vec4(0.3f, 0.45f, 0.22f, 1)));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screens_preview OUT_DIR [WIDTH HEIGHT]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // The size is taken only when both numbers are given; a width alone leaves 1280x720.
  int width = argc >= 4 ? std::stoi(argv[2]) : 1280, height = argc >= 4 ? std::stoi(argv[3]) : 720;
  auto root = Assets::findRoot(std::filesystem::path(argv[0]).parent_path());
  if (!root) {
    std::fprintf(stderr, "no assets folder\n");
    return 1;
  }
  Assets::setRoot(*root);
  registerTextureLoader();
  // The profile is wiped on each start, so settings saved by an earlier run can't change the
  // pictures.
  auto dataDir = std::filesystem::temp_directory_path() / "screens_preview";
  std::filesystem::remove_all(dataDir);
  KeyValueStore store(dataDir / "profile.db");
  // The current store is a global pointer to this local, which is why it is reset at the end of
  // main.
  KeyValueStore::setCurrent(&store);

  WindowConfig cfg;
  cfg.width = width;
  cfg.height = height;
  cfg.msaa = 0;
  std::string err;
  auto window = Window::open(cfg, &err);
  if (!window) {
    std::fprintf(stderr, "cannot open a window: %s\n", err.c_str());
    return 1;
  }
  // Set before the world is built, so code that asks for the screen size during construction gets
  // the size of the pictures.
  Device::setScreenSize(width, height);
  {
    // The inner block makes the world, the screens and the renderer go away while the window and
    // the current store still exist.
    World world;
    InputFrame input;
    world.addSystem(&input);
    EventSystem events(world);
    UiOverlay overlay(world);
    addOverlaySource(&overlay);
    Renderer renderer(*window);
    world.addSystem(&renderer);
    // Far longer than the script waits, so the advert is still playing when its picture is taken.
    platform::DesktopAdNetwork::instance().setVideoSeconds(30);

    {
      // The boot object, with ten car templates that build nothing: it creates the services.
      World::BuildScope scope(world);
      Object* boot = world.create("GameContext");
      boot->add<game::GameContext>()->prefabs.assign(10, Prefab{});
      boot->add<game::TimeWJ>();
    }
    backdrop(world);
    // Comes after the boot block, so the services exist by the time the screens are built.
    game::buildRaceScreens(world);
    world.create("Input")->add<game::InputSystem>();

    auto run = [&](double s) {
      // Adding 0.5 rounds to the nearest frame, as the product may fall a hair short of a whole
      // number: 0.3 s gives 18 frames and 2.5 s gives 150.
      for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.frame(1.0 / 60.0);
    };
    auto shot = [&](const std::string& name) {
      // The request is followed by one frame for the renderer to serve it, so each picture also
      // moves the world on by a sixtieth of a second.
      renderer.requestScreenshot(out / (name + ".png"));
      world.frame(1.0 / 60.0);
    };
    auto click = [&](const char* w) {
      // An empty string means the click worked. A failure is printed and the script carries on, so
      // later pictures may then show the wrong state; look at stderr first. The six frames
      // afterwards let the screen react.
      std::string e = ui::click(world, w);
      if (!e.empty()) std::fprintf(stderr, "click %s: %s\n", w, e.c_str());
      run(0.1);
    };
    run(0.1);
    auto* info = game::GameInfoViewPresenter::Instance;
    auto* hud = game::GameViewPresenter::Instance;
    auto* pause = game::PauseViewPresenter::Instance;
    auto* over = game::OverViewPresenter::Instance;

    // Fills the read-outs with sample values, both overtake score variants included. It is called
    // again for each control layout, with only the speed differing.
    auto readouts = [&](float speed) {
      info->UpdateCurrentSpeed(speed);
      info->SetGearText("4");
      info->UpdateScore(12345);
      info->UpdateDistance(3.456f);
      info->UpdateHighSpeed(4.2f);
      info->ShowOrHideHighSpeed(true);
      info->UpdateErrorRoad(1.5f);
      info->ShowOrHideOverTake(true, 3);
      info->UpdateComboTime(0.6f);
      info->ShowOverTakeScore(false, "300");
      info->ShowOverTakeScore(true, "200");
      hud->UpdateImgFull(6.5f);
    };

    // The read-outs and the three control layouts, in the timed mode and in the others.
    hud->HandControlsTo(*game::InputSystem::Instance);
    // The clock and the added-time strip belong to the timed mode, so they are shown for the first
    // picture and hidden again before the other two.
    info->ShowClock(true);
    info->SetTimeText("42");
    info->SetAddTimeStrip(true);
    game::InputSystem::Instance->SwitchController(0);
    readouts(123);
    run(0.3);
    shot("hud_tilt_timer");
    info->SetAddTimeStrip(false);
    info->ShowClock(false);
    game::InputSystem::Instance->SwitchController(1);
    readouts(75);
    run(0.3);
    shot("hud_arrows");
    game::InputSystem::Instance->SwitchController(2);
    readouts(160);
    run(0.3);
    shot("hud_wheel");

    // Pause: main page, settings, the countdown.
    click("btnPause");
    shot("pause_main");
    click("btnShowSet");
    shot("pause_settings");
    click("dropControl");
    shot("pause_dropdown");
    // This path leads into the list opened by the click on dropControl, so it must come after that
    // click.
    click("dropControl/Dropdown List/Viewport/Content/Item 1");
    click("btnCloseSet");
    click("btnResume");
    // With the 0.1 s inside click, the picture is taken about 0.3 s into the countdown. The longer
    // run after it gets past the count before the next screen is raised.
    run(0.2);
    shot("countdown");
    run(2.5);

    // A tip and the reminder.
    game::PauseViewPresenter::showTips = true;
    pause->CreateFristTs(game::TStype::OverTakeCombo);
    run(0.2);
    shot("tip");
    click("btnOk");
    run(2.5);
    pause->CreateReminder();
    run(0.2);
    shot("reminder_1");
    // Moves the reminder from its first page to its second; btnControlOk then dismisses that one.
    click("btnInputOk");
    shot("reminder_2");
    click("btnControlOk");
    run(0.2);

    // The game over: crash box, results with a car offer.
    game::OverArgs args(game::ModeType::One, 23456, 4.321f, 17, 63.4f, 0);
    // Makes the results open with the car offer, which the script needs for the advert and for the
    // offer's own picture.
    args.showCar3 = true;
    over->ShowPanel(args);
    run(2.4);
    shot("over_crash");
    click("btnFree");
    run(0.3);
    shot("advert");
    world.destroy(world.findByName("Advert"));  // closed early: nothing granted
    // Gives the screens a few frames to notice that the advert is gone before the next button is
    // pressed.
    run(0.1);
    click("btnCancel");
    shot("over_results_car_offer");
    // A different button from btnCancel: that one leaves the crash box, this one the car offer.
    // The spelling has to match the object's name.
    click("btnCanel");
    shot("over_results");
    game::OverArgs two(game::ModeType::Two, 8765, 1.5f, 4, 12.5f, 22.75f);
    two.showRate = true;
    over->ShowPanel(two);
    // The time scale is global and may have been changed by the screens shown so far; at 1, the
    // following 2.2 s count in full for anything that runs on scaled time.
    Time::setScale(1);
    run(2.2);
    click("btnCancel");
    shot("over_results_two_rate");
    // Must happen while overlay still exists, since it was registered by address.
    removeOverlaySource(&overlay);
  }
  KeyValueStore::setCurrent(nullptr);
  std::printf("wrote %s\n", out.string().c_str());
  return 0;
}
