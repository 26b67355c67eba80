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
  // Cars in all four lanes within this many metres along the road (centre to centre) close
  // it: the player's car cannot slip between them. A placement that would close the road
  // waits until the way through has opened again.
  static constexpr float kWayThrough = 9;

  float timer = 0;
  float restime = 0;
  bool can = true;
  Way way = Way::One;
  std::vector<engine::Object*> aiList;
  // A point behind the player: it brings traffic up from behind, which only makes sense while
  // the player drives slower than the traffic (the spawner decides when it runs).
  bool behind = false;
  // A point ahead that works only while the player goes faster than this (m/s, as the spawner
  // measures it): more cars for a fast player, who passes them quickly, and none added to the
  // packs a player near the traffic's own pace drives among.
  float onlyAbove = 0;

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

// Traffic density: when the run starts the road ahead is already populated (cars met from the
// first seconds); the points ahead keep it coming; while the player is slower than the
// traffic the points behind bring cars up past it (those beside the player's lane only); and
// cars that have pulled far ahead, out of reach, go back to the pool so that the cap of cars on
// the road is spent where the player can meet them.
class SpawnParent : public engine::Component {
 public:
  engine::Object* play = nullptr;  // the player car
  std::vector<SpawnCar*> spawnCars;

  // The scene sets these (left alone, the points simply place cars as they fall due):
  std::vector<float> prefill;  // metres ahead of the player: the traffic placed as the run starts
  float farAhead = 1e9f;       // metres: a car further ahead is recycled...
  float farAheadSlow = 1e9f;   // ...or this far, while the traffic pulls away from the player
  float behindBelow = 1e9f;    // m/s: the points behind run while the player is slower
  float aheadAbove = 0;        // m/s: the points ahead run while the player is faster

  void awake() override;
  void onEnable() override;
  // Each physics step, so that the traffic a run meets follows from the run's steps alone,
  // whatever the frame rate (a replay re-drives the same steps).
  void fixedUpdate() override;
  // Places the opening traffic (once per race; later enables do nothing).
  void Prefill();

 private:
  bool prefilled_ = false;
  float playerSpeed_ = 20;
  float lastZ_ = 0;
  bool hasLastZ_ = false;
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
  void fixedUpdate() override;  // each physics step, as the traffic's spawning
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
