#pragma once
// The spawner: spawn points, one per lane position, that travel level with the player car and
// place pooled traffic cars while their volume is clear; and the timed mode's pickup spawner.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/weak.h"
#include "game/traffic/car_ai.h"

namespace game {

class SpawnCar : public engine::Component {
 public:
  float timer = 0;
  float restime = 0;
  bool can = true;
  Way way = Way::One;
  std::vector<engine::Object*> aiList;

  void Spawn();
  void awake() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  // A car taken off the road inside the volume (hit, recycled, blinked away) never reports
  // leaving it; each entry remembers the car's life so that such a car stops blocking.
  struct Inside {
    engine::Object* raw = nullptr;
    engine::Weak<engine::Object> object;
    uint32_t life = 0;
  };
  void ForgetGoneCars();
  std::vector<Inside> inside_;
};

class SpawnParent : public engine::Component {
 public:
  engine::Object* play = nullptr;  // the player car
  std::vector<SpawnCar*> spawnCars;

  void awake() override;
  void update() override;
};

class SpawnTime : public engine::Component {
 public:
  float timer = 0;
  float restartime = 5;
  engine::Prefab addTime;  // the time-pickup template
  engine::Object* go = nullptr;
  std::vector<float> roadWay;
  engine::Vec3 pos{0};

  void awake() override;
  void start() override;
  void update() override;
};

// A travelling traffic source for scenes other than the race (a menu backdrop): when it starts
// it fills the pool itself, five cars on the road at most, and moves its own object forward at
// 12 m/s each physics step, carrying whatever spawn points sit under it. The race fills its
// pool at start-up instead and does not use it.
class Move : public engine::Component {
 public:
  float speed = 12;
  void start() override;
  void fixedUpdate() override;
};

}  // namespace game
