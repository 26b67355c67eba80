/*
 * Takes a snapshot of the road for the autopilot: readRoad fills a fresh RoadView from the race
 * rules, the traffic pool, the police cars and the time pickups. Where the car, the pool or a lane
 * table is absent, that part keeps the view's defaults. The snapshot holds copied numbers and no
 * pointers, so laneOf and oncomingSide answer from the copied lanes alone.
 */
#include "game/race/autopilot/road_view.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/line_car_control.h"
#include "game/race/road_triggers.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/police_car.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"

namespace game {

namespace {
// The car's solid box, as half extents and the z of its centre.
void measure(const engine::Object& o, float& halfWidth, float& halfLength, float& z) {
  // Adds the box centre to z, so the caller must store the object's position there first. The
  // first box that is not a trigger decides; with none, the caller's extents and z stay as they
  // were.
  for (auto* box : o.getAll<engine::BoxCollider>()) {
    if (box->isTrigger()) continue;
    engine::Vec3 s = box->size() * o.lossyScale();
    halfWidth = std::abs(s.x) * 0.5f;
    halfLength = std::abs(s.z) * 0.5f;
    z += box->center().z;
    return;
  }
}
}  // namespace

int RoadView::laneOf(float at) const {
  // The strict comparison gives a tie to the lower index: with lanes at -2 and 2, x 0 yields 0. An
  // empty table also yields 0.
  int best = 0;
  for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
    if (std::abs(lanes[static_cast<size_t>(i)] - at) < std::abs(lanes[static_cast<size_t>(best)] - at)) best = i;
  return best;
}

bool RoadView::oncomingSide(int lane) const {
  // The range test covers the 0 that laneOf gives for an empty table.
  return mode == ModeType::Two && lane >= 0 && lane < static_cast<int>(lanes.size()) && lanes[static_cast<size_t>(lane)] < 0;
}

RoadView readRoad(const engine::World& world, const GameController& rules) {
  RoadView v;
  v.mode = rules.mode();
  v.clock = rules.time;
  if (RoadSetting::Instance && !RoadSetting::Instance->roadWay.empty())
    v.lanes = RoadSetting::Instance->roadWay;
  else if (GamePlay::Instance)
    v.lanes = GamePlay::Instance->roadWay;

  if (const LineCarControl* car = rules.lineCarControl) {
    engine::Vec3 p = car->object().position();
    v.x = p.x;
    v.z = p.z;
    measure(car->object(), v.halfWidth, v.halfLength, v.z);
    v.speed = car->speed;
    // From km/h to m/s: 180 becomes 50.
    v.maxSpeed = car->MaxSpeed / 3.6f;
    v.brake = car->Brake;
    v.accel = car->acc;
    v.fuel = car->Fuel;
    v.nitroBurning = car->useFull;
  }

  if (const PoolW* pool = PoolW::Instance) {
    v.cars.reserve(pool->caraiActive.size() + 1);
    for (const CarAI* ai : pool->caraiActive) {
      const engine::Object& o = ai->object();
      if (!o.activeInHierarchy()) continue;  // blinking off the road
      RoadCar c;
      engine::Vec3 p = o.position();
      c.x = p.x;
      c.z = p.z;
      measure(o, c.halfWidth, c.halfLength, c.z);
      c.vz = ai->velocity().z;
      c.targetX = ai->TurnLeft || ai->TurnRight ? ai->targetX : c.x;
      v.cars.push_back(c);
    }
  }
  for (const PoliceCar* police : world.findAll<PoliceCar>()) {
    RoadCar c;
    const engine::Object& o = police->object();
    engine::Vec3 p = o.position();
    c.x = p.x;
    c.z = p.z;
    measure(o, c.halfWidth, c.halfLength, c.z);
    c.vz = police->speed * o.forward().z;
    // Chasing, it makes for its chosen lane at once; ahead it only drifts, slowly.
    c.targetX = c.z < v.z + 10 ? police->gotoRoad : c.x;
    c.police = true;
    v.cars.push_back(c);
  }
  if (v.mode == ModeType::Timer)
    for (const AddTime* pickup : world.findAll<AddTime>()) {
      engine::Vec3 p = pickup->object().position();
      // Kept until the rear has passed it: with the car at z 100 and half length 2.25, a pickup at
      // 97.75 is dropped.
      if (p.z > v.z - v.halfLength) v.pickups.emplace_back(p.x, p.z);
    }
  return v;
}

}  // namespace game
