#pragma once
// A chasing police car with a siren and turning beacons. It drives along the road by itself,
// not through the physics: behind or beside the player it speeds up and makes for the lane
// that is clearest ahead; once more than 10 m ahead it keeps the player's speed less 2 m/s
// and edges into the player's lane. It never drives through traffic: the car ahead in its
// path is asked to make way (it moves over when a neighbour lane is free), and until it has,
// the police car keeps behind it; it does not move sideways into a car beside it. It keeps to
// the lanes that drive the player's way (the right half of a two-way road). The tag
// "Police" marks it for the player car's near-contact markers; it never ends a run. It can
// also blink a traffic car off the road (HideCar), which nothing in the race asks of it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/math/math.h"
#include "engine/physics/collision.h"

namespace engine {
class AudioSource;
}

namespace game {

class CarAI;
class PlayerCar;

class PoliceCar : public engine::Component {
 public:
  // Where a lane's ray runs clear, its record says this far: the length of the ray.
  static constexpr float kRayLength = 1000;

  engine::Object* road = nullptr;  // the lane-scan rig carried 2 m behind while chasing
  engine::Object* body = nullptr;  // leans into lane changes
  engine::Object* Wheel1 = nullptr;
  engine::Object* Wheel2 = nullptr;
  engine::Object* BlueLight = nullptr;
  engine::Object* RedLight = nullptr;
  std::vector<engine::Object*> roadWays;  // one ray origin per lane, four
  std::array<engine::RaycastHit, 4> hit{};
  float speed = 0;       // forward, m/s
  float angle = 0;       // body yaw at full steer, degrees
  float angleSpeed = 0;  // how fast the body turns toward its target yaw
  float gotoRoad = 0;    // world x of the lane chosen
  int roadId = 0;
  float t = 0;  // seconds since the last lane scan
  engine::Quat target{1, 0, 0, 0};
  PlayerCar* player = nullptr;  // found through the race scene when not given
  float steer = 0;                    // -1 left .. +1 right
  engine::AudioSource* audio = nullptr;  // the siren
  float d = 10;  // lead beyond which it stops speeding up: 10 while chasing, 0 while shadowing
  float dis = 0;
  unsigned lm = 9220;  // layers 2, 10 and 13 (game/traffic/layers.h)

  // Blinks a traffic car twice over 0.8 s of game time, then returns it to the pool. Start it
  // with startRoutine(HideCar(go)).
  engine::Routine HideCar(engine::Object* go);
  // The gap it keeps behind a traffic car in its path (centre to centre, m) and how hard it
  // brakes to keep it (m/s^2).
  static constexpr float kKeepBehind = 9;
  static constexpr float kBrake = 9;
  // Keeps out of the traffic this step: the car ahead in its path asked to make way and the
  // speed held to what stops short of it. Returns whether a car is beside it on the side of
  // `side` (-1 left, +1 right, 0 none asked), where it must not move over.
  bool KeepClearOfTraffic(float side);
  // The lane with the farthest recorded obstacle (ties keep the lower lane), among the lanes
  // that drive the player's way: on a two-way map it never picks an oncoming lane.
  int Calu();
  // Casts each lane's ray along the road and records what it found.
  void RayHit();
  void Move();

  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  PlayerCar* Player();
  // Whether a lane of the rig drives the player's way (the police car's side of the road).
  bool OurLane(size_t lane) const;
  // x held within the lanes of its side of the road.
  float KeepToOurSide(float x) const;
  struct Blinking {
    engine::Object* raw = nullptr;
    engine::Weak<engine::Object> object;
    uint32_t life = 0;
  };
  bool StillOurs(const Blinking& b) const;
  std::vector<Blinking> blinking_;
  // The car last asked to make way, by its life: asked once.
  const CarAI* askedCar_ = nullptr;
  uint32_t askedLife_ = 0;
  bool heardSetting_ = false;
};


}  // namespace game
