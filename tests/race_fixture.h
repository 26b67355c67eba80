/*
 * Builds a race that can be driven entirely from code. SetUp registers two scenes: "Boot" makes
 * the game context with its prefabs, and "PlayTest" runs buildRaceScene. startRace then writes the
 * chosen mode and car into the managers, loads "PlayTest" and steps frames until the rules report
 * a start. From there a test advances the world with frame or seconds, or calls the rules alone
 * with stepRules. The accessors read the game's singletons, so they are of use only once the race
 * scene is up.
 */
#pragma once
// A booted game with a small race scene: a box car with every part the driving model moves,
// the race's screens, pool and road, on a fresh profile in a temporary folder. Frames are
// stepped headless at 1/60 s.
#include <gtest/gtest.h>

#include "booted_game_fixture.h"
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_frame.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/kv_store.h"
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/hand_ani_controller.h"
#include "game/race/input_system.h"
#include "game/race/line_car_audio.h"
#include "game/race/line_car_control.h"
#include "game/race/road_triggers.h"
#include "game/race/simple_color_correction.h"
#include "game/race/skidmarks.h"
#include "game/race/start_camera_ani.h"
#include "game/race/steering_wheel.h"
#include "game/race/event_button_on_press.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/over_view_presenter.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/screens/race/race_screens.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/spawn_parent.h"
#include "test_support/test_road.h"

namespace race_test {

using engine::Object;
using engine::Vec3;
using engine::World;

// The test car: the parts the driving model reads and moves, no art.
inline engine::Prefab testCar() {
  // The builder creates every object and component afresh in the world it is given, so two cars
  // made from this prefab share no parts.
  return {"test-car", [](World& w) {
            Object* root = w.create("car");
            root->setTag("Player");
            auto* rb = root->add<engine::Rigidbody>();
            rb->setUseGravity(false);
            // The centre sits at half the height, 0.65 of 1.3, so the box's underside is level
            // with the root's origin.
            root->add<engine::BoxCollider>(Vec3(1.8f, 1.3f, 4.2f), Vec3(0, 0.65f, 0));
            Object* body = w.create("Body", root);
            Object* light = w.create("Light", body);
            Object* rear = w.create("RearLight", body);
            Object* flame = w.create("Flame", body);
            Object* speedNeedle = w.create("SpeedNeedle", body);
            speedNeedle->setLocalEulerAngles(Vec3(0, 0, 90));
            Object* revNeedle = w.create("RevNeedle", body);
            // The rig is handed to both the opening flight and the car control, and the camera
            // hangs under it, so whichever moves the rig carries the camera along.
            Object* rig = w.create("CameraRig", root);
            Object* cam = w.create("Camera", rig);
            // The three follow points are children of the root and so keep their places relative
            // to the car: close in, above and just behind, then high and far back.
            Object* f1 = w.create("Follow1", root);
            f1->setLocalPosition(Vec3(-0.35f, 1.1f, -0.2f));
            Object* f2 = w.create("Follow2", root);
            f2->setLocalPosition(Vec3(0, 1.6f, -1));
            Object* f3 = w.create("Follow3", root);
            f3->setLocalPosition(Vec3(0, 4, -9));
            // The opening flight: from behind the car to two anchors, as every template has.
            Object* startCam = w.create("StartCamera", root);
            startCam->setLocalPosition(Vec3(0, 3, -8));
            auto* flight = startCam->add<game::StartCameraAni>();
            Object* a0 = w.create("Flight0", root);
            a0->setLocalPosition(Vec3(0, 2, -4));
            Object* a1 = w.create("Flight1", root);
            // Same position as Follow1, so the first flight ends where that camera view begins.
            a1->setLocalPosition(Vec3(-0.35f, 1.1f, -0.2f));
            // Both paths leave from the same anchor. The first ends at Follow1's position, the
            // second at the Follow2 object itself, so moving a follow point means checking the
            // flight that ends there.
            flight->cameraPaths = {a0, a1};
            flight->cameraPaths2 = {a0, f2};
            flight->cameraObj = rig;
            Object* hands = w.create("Hands", root);
            hands->add<engine::Animator>();
            auto* audio = root->add<game::LineCarAudio>();
            audio->source = root->add<engine::AudioSource>();
            root->add<game::HandAniController>();
            Object* wl = w.create("WheelRL", root);
            Object* wr = w.create("WheelRR", root);
            auto* car = root->add<game::LineCarControl>();
            car->Body = body;
            car->rearLight = rear;
            car->flame = flame;
            car->speedPointer = speedNeedle;
            car->gearPointer = revNeedle;
            car->cameraContnier = rig;
            car->cameraTransform = cam;
            car->cameraFollow1 = f1;
            car->cameraFollow2 = f2;
            car->cameraFollow3 = f3;
            car->startCameraAni = flight;
            car->leftSkid = wl->add<game::LineWheel>();
            car->rightSkid = wr->add<game::LineWheel>();
            car->simpleColorCorrection = cam->add<game::SimpleColorCorrection>();
            // The curve peaks at 0.03 and starts and ends at 0, so it leaves no offset behind once
            // it has played.
            car->bodyAnimationCurve = engine::AnimationCurve::smooth({{0, 0}, {0.3f, 0.03f}, {1, 0}});
            light->setActive(true);
            return root;
          }};
}

// A traffic car standing in for the traffic of the race: tag "AI", a CarAI with a speed.
inline engine::Prefab testTraffic() {
  return {"test-traffic", [](World& w) {
            Object* root = w.create("traffic");
            root->setTag("AI");
            auto* rb = root->add<engine::Rigidbody>();
            // A kinematic body is not pushed by forces or contacts, so a traffic car stays where
            // code puts it, even when it is hit.
            rb->setKinematic(true);
            root->add<engine::BoxCollider>(Vec3(1.8f, 1.4f, 4.4f), Vec3(0, 0.7f, 0));
            root->add<game::CarAI>();
            return root;
          }};
}

class RaceTest : public BootedGameTest {
 protected:
  // Both fields are read by startRace, so a test has to set them before calling it. carId indexes
  // the car manager's list without a range check.
  game::ModeType mode = game::ModeType::One;
  int carId = 0;

  void SetUp() override {
    bootGame(
        [this](World& w) {
          w.scenes().add("Boot", [](World& bw) {
            Object* boot = bw.create("GameContext");
            auto* ctx = boot->add<game::GameContext>();
            // Ten slots hold the same car, so whichever of them is picked, the parts under test
            // are identical.
            ctx->prefabs.assign(10, testCar());
            ctx->ais = {testTraffic()};
            boot->add<game::SoundManager>();
            boot->add<game::TimeWJ>();
          });
          // The builder captures the fixture, and the scene is built only when startRace loads it,
          // well after SetUp has returned.
          w.scenes().add("PlayTest", [this](World& pw) { buildRaceScene(pw); });
        },
        "Boot");
  }

  // The race scene: anchor, lanes and barriers, the screens, the pool and the spawner.
  void buildRaceScene(World& w) {
    auto* setting = test_support::addRoad(w, 2000)->get<game::RoadSetting>();
    game::buildRaceScreens(w);

    w.create("Input")->add<game::InputSystem>();
    w.create("Pool")->add<game::PoolW>();
    Object* spawner = w.create("Spawner");
    auto* sp = spawner->add<game::SpawnParent>();
    // Switched off but still wired into GamePlay below, so the scene begins without a spawner at
    // work.
    sp->setEnabled(false);

    Object* anchor = w.create("GamePlay");
    auto* gp = anchor->add<game::GamePlay>();
    gp->spawnParent = sp;
    // A separate object in the scene, not the Follow3 point that belongs to the car.
    gp->CameraFollow3 = w.create("CameraFollow3");
    Object* sensor = w.create("OvertakeSensor");
    // The box is 12 wide, reaching 6 to each side of its centre where the car reaches 0.9, so it
    // spans neighbouring lanes.
    sensor->add<engine::BoxCollider>(Vec3(12, 3, 1), Vec3(0), true);
    sensor->add<game::TriggerScore>();
    gp->TirggerScoreCar = sensor;
    gp->roadWay = setting->roadWay;
  }

  // Loads the race with the fixture's mode and car and runs through the countdown.
  void startRace(bool throughCountdown = true) {
    // The mode goes into whichever map is current, so a test wanting another map must select it
    // first. Mode and car are both set before the load because the scene's first frame sets the
    // race up from them.
    game::MapManager::Instance->currentMap->type = mode;
    game::CarManager::Instance->currentCar = game::CarManager::Instance->cars[static_cast<size_t>(carId)].get();
    world->loadScene("PlayTest");
    frame();  // the scene's first frame sets the race up
    if (!throughCountdown) return;
    // At most 600 frames, ten seconds of game time, so a start that never comes fails the test
    // instead of hanging it. A failed assertion here leaves only startRace; the calling test
    // carries on.
    for (int i = 0; i < 600 && !(rules() && rules()->start); ++i) frame();
    ASSERT_TRUE(rules() && rules()->start) << "the flight and the countdown end and the run starts";
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
  }
  // Adding 0.5 rounds to the nearest frame: 2.1 s gives 126 frames even if the product falls a
  // hair short of 126.
  void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }

  game::GameController* rules() { return game::GameMgr::Instance->GameController; }
  // Goes through rules() without a null check, so call it only when the race's controller exists.
  game::LineCarControl* car() { return rules()->lineCarControl; }
  game::InputSystem* input() { return game::InputSystem::Instance; }
  game::GameInfoViewPresenter* info() { return game::GameInfoViewPresenter::Instance; }
  // Steps the rules as a physics step of dt seconds would, without moving the world.
  void stepRules(float dt = 0.02f) {
    // GameUpdate takes no argument, so the step length travels through the world's clock and is
    // left there afterwards.
    world->clock().delta = dt;
    rules()->GameUpdate();
  }
};

}  // namespace race_test
