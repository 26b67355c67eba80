#pragma once
// What the autopilot sees of the road: the lane table, the player car's place, speed and
// figures, every car on the road (traffic out of the pool and the police car) and the time
// pickups ahead. It is read each frame through the race's stable faces (lane table, car
// positions and velocities, collider sizes), never through how the traffic decides, so
// tuning the traffic or the spawning does not change what the bot can see. Plain data, so
// the decisions can be tried on roads made up in tests.
#include <vector>

#include "engine/math/math.h"
#include "game/profile/types.h"

namespace engine {
class World;
}

namespace game {

class GameController;

// A car on the road, in world measures: centre, half extents, forward velocity (negative
// for a car coming the other way) and the x it is moving across to (its own x when it keeps
// its lane).
struct RoadCar {
  float x = 0, z = 0;
  float halfWidth = 0.9f, halfLength = 2.3f;
  float vz = 0;
  float targetX = 0;
  bool police = false;
};

struct RoadView {
  ModeType mode = ModeType::One;
  std::vector<float> lanes;  // lane centres' x, left to right

  // The player car: centre and half extents, world velocity, the driving model's speed.
  float x = 0, z = 0;
  float halfWidth = 0.95f, halfLength = 2.25f;
  float vx = 0, vz = 0;
  float speed = 0;         // the driving model's speed, m/s
  float worldPerModel = 1; // world metres travelled per metre of the model's speed
  float maxSpeed = 0;      // m/s, the cap now (nitro raises it)
  float floorSpeed = 7.78f;
  float brake = 8;         // braking deceleration, m/s of the model's speed per second
  float accel = 5;         // the throttle's acceleration in the gear it is in, likewise
  float fuel = 0;          // nitro seconds left
  bool nitroBurning = false;
  int clock = 60;          // seconds left, timed mode

  std::vector<RoadCar> cars;
  std::vector<engine::Vec2> pickups;  // time pickups (x, z) ahead, timed mode

  // The lane whose centre is nearest to x.
  int laneOf(float x) const;
  // The side of the road that traffic drives toward the player on (two-way maps only).
  bool oncomingSide(int lane) const;
  // World m/s at the model's speed s.
  float world(float s) const { return s * worldPerModel; }
};

// Reads the road of the race under way. The player car's world velocity and how far it goes
// for its model speed are not in the driving model's state: the caller fills them in from
// what it measured.
RoadView readRoad(const engine::World& world, const GameController& rules);

}  // namespace game
