#pragma once
// Traffic on a booted game. Two scenes: a bare stretch of four-lane road with its barriers and
// a traffic pool, where each test places the cars it needs and steps physics one 0.02 s step
// per frame; and the small race scene of the race tests with spawn points ahead of the player
// and a recycling volume behind it, for whole runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/content/police_template.h"
#include "game/traffic/layers.h"
#include "game/traffic/police_car.h"
#include "race_fixture.h"
#include "test_support/test_road.h"

namespace traffic_test {

using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::World;
using game::AIType;
using game::CarAI;
using game::Way;

inline constexpr int kTrafficLayer = game::Layer::Traffic;  // the traffic cars and the blockers
using test_support::kLanes;
using test_support::trafficCar;

class TrafficTest : public race_test::RaceTest {
 protected:
  bool spawnPoints = true;  // the race scene carries spawn points and a recycling volume

  void SetUp() override {
    RaceTest::SetUp();
    engine::Random::seed(20240611);
    world->scenes().add("Lab", [this](World& w) { buildLab(w); });
    world->scenes().add("PlayTest", [this](World& w) {
      buildRaceScene(w);
      if (spawnPoints) addSpawner(w);
    });
  }

  // --- the bare road ---

  void buildLab(World& w) {
    test_support::addRoad(w, 4000);
    w.create("Pool")->add<game::PoolW>();
  }

  void openLab() {
    game::MapManager::Instance->currentMap->type = mode;
    world->loadScene("Lab");
    step();
  }

  // One physics step per frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world->frame(0.02);
  }

  // A car put on the road as the spawner does, at a speed (negative: the speed it drew).
  CarAI* placeCar(AIType type, Way lane, float z, float speed = 12) {
    Object* o = world->instantiate(trafficCar(type, "car"));
    auto* ai = o->get<CarAI>();
    ai->BeforeGetObject(lane, Vec3(0, 0, z), engine::kIdentity);
    if (speed >= 0) ai->speed = ai->targetSpeed = speed;
    return ai;
  }

  // A still obstacle on the traffic layer.
  Object* blocker(float x, float z, int layer = kTrafficLayer) {
    Object* o = world->create("blocker");
    o->setLayer(layer);
    o->setPosition(Vec3(x, 0, z));
    o->add<engine::BoxCollider>(Vec3(1.7f, 1.4f, 4.4f), Vec3(0, 0.7f, 0));
    return o;
  }

  // --- the race scene's traffic machinery ---

  void addSpawner(World& w) {
    Object* spawner = w.findByName("Spawner");
    test_support::addSpawnPoints(w, spawner);
    // The timed mode's pickup spawner, travelling 150 m ahead; held disabled as every race
    // scene holds it.
    Object* times = w.create("TimeSpawner", spawner);
    times->setLocalPosition(Vec3(0, 0.5f, 150));
    auto* st = times->add<game::SpawnTime>();
    st->addTime = {"pickup", [](World& pw) {
                     Object* o = pw.create("AddTime");
                     o->setTag("AddTime");
                     o->add<engine::BoxCollider>(Vec3(3, 3, 20), Vec3(0), true);
                     o->add<game::AddTime>();
                     return o;
                   }};
    st->setEnabled(false);
  }

  // Eight traffic templates, three of them sport cars: 16 pooled cars for 12 places.
  void useEightTemplates() {
    std::vector<engine::Prefab> ais;
    for (int i = 0; i < 8; ++i) {
      AIType type = i % 3 == 0 ? AIType::SPORT : (i % 3 == 1 ? AIType::NORMAL : AIType::LONG);
      ais.push_back(trafficCar(type, "traffic" + std::to_string(i)));
    }
    game::GameContext::gameContext->ais = ais;
  }

  game::PoolW* pool() { return game::PoolW::Instance; }
};

}  // namespace traffic_test
