/*
 * Builds a minimal traffic scene from plain objects, colliders and game components. Walls and lane
 * table come from addRoad, while addSpawnPoints hangs its boxes under a given spawner; both use
 * kLanes, so spawn points sit on the lanes the road reports. trafficCar only returns a prefab,
 * whose function builds the car when run.
 */
#include "test_support/test_road.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/traffic/road_setting.h"
#include "game/race/road_triggers.h"
#include "game/traffic/layers.h"
#include "game/traffic/spawn_parent.h"

namespace test_support {

using engine::Object;
using engine::Vec3;
using engine::World;

engine::Prefab trafficCar(game::AIType type, std::string name) {
  // Type and name are captured by value because the function outlives this call.
  return {name, [type, name](World& w) {
            Object* root = w.create(name);
            root->setTag("AI");
            root->setLayer(game::Layer::Traffic);
            auto* rb = root->add<engine::Rigidbody>();
            rb->setKinematic(true);
            rb->setUseGravity(false);
            root->add<engine::BoxCollider>(Vec3(1.6f, 1.4f, 4.4f), Vec3(0, 0.7f, 0));
            Object* nose = w.create("RayPoint", root);
            // The box is 4.4 long, so its front is at 2.2; the nose at 2.25 lies just outside the
            // car's own collider.
            nose->setLocalPosition(Vec3(0, 0.6f, 2.25f));
            auto* ai = root->add<game::CarAI>();
            ai->aiType = type;
            ai->RayPoint = nose;
            ai->stop = w.create("Stop", root);
            ai->turnright = w.create("TurnRight", root);
            ai->turnleft = w.create("TurnLeft", root);
            ai->fontwheel = w.create("FrontWheels", root);
            ai->backwheel = w.create("BackWheels", root);
            return root;
          }};
}

Object* addRoad(World& w, float length) {
  Object* road = w.create("Road");
  road->add<game::RoadSetting>()->roadWay = kLanes;
  for (float x : {-7.6f, 7.6f}) {
    Object* wall = w.create("Wall", road);
    wall->setTag("Wall");
    // The centre is at a quarter of the length, so a 400 m wall runs from -100 to 300.
    wall->setPosition(Vec3(x, 0.5f, length / 4));
    wall->add<engine::BoxCollider>(Vec3(0.4f, 1, length));
  }
  return road;
}

void addSpawnPoints(World& w, Object* spawner) {
  // i is both the lane index and the Way value, so the two must keep the same order.
  for (int i = 0; i < 4; ++i) {
    Object* p = w.create("Spawn" + std::to_string(i), spawner);
    p->setLocalPosition(Vec3(kLanes[static_cast<size_t>(i)], 0, 120));
    p->add<engine::BoxCollider>(Vec3(3, 3, 12), Vec3(0, 1, 0), true);
    p->add<game::SpawnCar>()->way = static_cast<game::Way>(i);
  }
  Object* hide = w.create("HideVolume", spawner);
  hide->setLocalPosition(Vec3(0, 1, -30));
  // 20 wide spans x from -10 to 10, past the walls at 7.6, so every lane is covered.
  hide->add<engine::BoxCollider>(Vec3(20, 4, 6), Vec3(0), true);
  hide->add<game::TriggerHideCar>();
}

}  // namespace test_support
