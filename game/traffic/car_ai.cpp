#include "game/traffic/car_ai.h"

#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/profile/map_manager.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/traffic_scene.h"

namespace game {

using engine::Object;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr uint32_t kFreezeXY = engine::constraints::FreezePositionX | engine::constraints::FreezePositionY;

Quat yaw(float deg) { return engine::angleAxis(deg, Vec3(0, 1, 0)); }

void show(Object* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

// Turns a toward b by the fraction t of the angle between them, and blends the lengths: the
// velocity swings round with the car instead of cutting the corner.
Vec3 slerpVector(const Vec3& a, const Vec3& b, float t) {
  t = engine::clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-5f || lb < 1e-5f) return engine::lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float cosA = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  Vec3 dir;
  if (cosA > 0.9999f) {
    dir = glm::normalize(da + (db - da) * t);
  } else {
    Vec3 ortho = db - da * cosA;
    if (glm::length(ortho) < 1e-5f) ortho = glm::cross(da, std::fabs(da.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    ortho = glm::normalize(ortho);
    float theta = std::acos(cosA) * t;
    dir = da * std::cos(theta) + ortho * std::sin(theta);
  }
  return dir * (la + (lb - la) * t);
}

bool twoWayMap() {
  MapManager* maps = MapManager::Instance;
  return maps && maps->currentMap && maps->currentMap->type == ModeType::Two;
}

}  // namespace

float CarAI::GetXDis(float a, float b) { return std::fabs(a - b); }

bool CarAI::OncomingLane(int lane) { return lane <= 1 && twoWayMap(); }

int CarAI::CurrentLane() const {
  const float at = object().position().x;
  int lane = 0;
  for (int i = 1; i < static_cast<int>(roadWay.size()); ++i)
    if (std::fabs(roadWay[static_cast<size_t>(i)] - at) < std::fabs(roadWay[static_cast<size_t>(lane)] - at)) lane = i;
  return lane;
}

void CarAI::awake() {
  // Parts the template did not hand over are found by their usual names.
  auto part = [this](Object*& field, const char* name) {
    if (!field) field = object().find(name);
  };
  part(RayPoint, "RayPoint");
  part(stop, "Stop");
  part(turnright, "TurnRight");
  part(turnleft, "TurnLeft");
  part(fontwheel, "FrontWheels");
  part(backwheel, "BackWheels");
  rigid = get<engine::Rigidbody>();
  if (RoadSetting::Instance) roadWay = RoadSetting::Instance->roadWay;
  ownBoxes_.clear();
  for (auto* box : object().getAllInChildren<engine::BoxCollider>(true))
    if (!box->isTrigger()) ownBoxes_.push_back(box);
  // World directions from the nose's heading as the car is made; they never turn with it.
  Vec3 f = RayPoint ? RayPoint->forward() : object().forward();
  Vec3 up = object().up();
  auto turned = [&](float deg) { return glm::normalize(engine::angleAxis(deg, up) * f); };
  forward = turned(0);
  back = turned(180);
  left = turned(-90);
  right = turned(90);
  leftForward = turned(-15);
  rightForward = turned(15);
  rightAngel = yaw(5);
  leftAngel = yaw(-5);
  spin_ = engine::euler(rotateTemp);
}

Vec3 CarAI::RayOrigin() const {
  if (RayPoint) return RayPoint->position();
  return object().position() + object().up() * 0.6f;
}

void CarAI::BeforeGetObject(Way lane, const Vec3& pos, const Quat& rot) {
  ++life_;
  placed_ = true;
  spin_ = engine::euler(rotateTemp);
  // 1. Lights: on maps that want them the glows start shown, elsewhere hidden.
  bool lit = TrafficScene::current && TrafficScene::current->CarLightsOn();
  show(turnleft, lit);
  show(turnright, lit);
  show(stop, lit);

  // 2. Into the lane: the spawn point's height and distance, the lane's centre.
  if (roadWay.empty() && RoadSetting::Instance) roadWay = RoadSetting::Instance->roadWay;
  way = lane;
  float px = pos.x;
  auto i = static_cast<size_t>(lane);
  if (i < roadWay.size()) px = roadWay[i];
  Vec3 at(px, pos.y, pos.z);

  // 3. Direction: on a two-way map the two left lanes come toward the player, and no car
  // leaves its lane; elsewhere every car drives with the player.
  Quat heading = rot;
  if (twoWayMap()) {
    change = true;
    if (!OncomingLane(static_cast<int>(lane))) {
      dir = Dir::ZHENG;
      getCarInitAngle = 0;
    } else {
      dir = Dir::FAN;
      getCarInitAngle = 180;
    }
    // Turning right or left as the car itself faces.
    rightAngel = yaw(getCarInitAngle + 5);
    leftAngel = yaw(getCarInitAngle - 5);
    steeringAngle = yaw(getCarInitAngle);
    heading = steeringAngle;
    if (rigid && (rigid->constraints() & kFreezeXY) != kFreezeXY) rigid->setConstraints(rigid->constraints() | kFreezeXY);
  } else {
    // Any other mode, or a race scene run with no map roster: with the player, free to move.
    change = false;
    rightAngel = yaw(5);
    leftAngel = yaw(-5);
    getCarInitAngle = 0;
    steeringAngle = engine::kIdentity;
  }
  object().setPositionAndRotation(at, heading);

  // 4.-6. Lane and speed: 12 m/s; three sport cars in ten cruise 4 to 8 m/s faster.
  targetWay = lane;
  targetSpeed = 12;
  if (aiType == AIType::SPORT && engine::Random::range(0, 10) > 6) targetSpeed = 12 + engine::Random::range(4.0f, 8.0f);
  addSpeed = subSpeed = TurnRight = TurnLeft = false;
  knocked_ = returning_ = false;
  knockSpin_ = 0;
  speed = targetSpeed;
  t = 0;
  lighttimer = 0;
  // A new life enters the road already moving at its speed (again at its first step, for a
  // placer that adjusts the speed after placing).
  velocity_ = object().forward() * speed;
  freshLife_ = true;
}

void CarAI::fixedUpdate() {
  if (!placed_) return;  // never put on the road: it stands where it is
  const float dt = engine::Time::delta();
  Object& car = object();

  if (knocked_) {
    KnockedStep(dt);
    return;
  }

  // 1. Wheels, by the spin worked out once per life (only ever seen).
  if (world().presented()) {
    if (fontwheel) fontwheel->setLocalRotation(fontwheel->localRotation() * spin_);
    if (backwheel) backwheel->setLocalRotation(backwheel->localRotation() * spin_);
  }

  if (freshLife_) velocity_ = car.forward() * speed;
  freshLife_ = false;

  // 2.-4. Ease the speed, turn toward the steering heading, swing the velocity round.
  speed = speed + (targetSpeed - speed) * std::min(1.0f, 2 * dt);
  const float rate = 3 * dt;
  const Quat from = car.rotation();
  Steady& st = steady_;
  const bool sameTurn = st.known && engine::sameBits(st.rate, rate) && engine::sameBits(st.from, from) && engine::sameBits(st.toward, steeringAngle);
  const Quat rot = sameTurn ? st.turned : engine::lerp(from, steeringAngle, rate);
  const Vec3 aim = rot * Vec3(0, 0, 1) * speed;
  const bool sameSwing = st.known && engine::sameBits(st.rate, rate) && engine::sameBits(st.velocity, velocity_) && engine::sameBits(st.aim, aim);
  const Vec3 swung = sameSwing ? st.swung : slerpVector(velocity_, aim, rate);
  st = {true, from, steeringAngle, rot, velocity_, aim, swung, rate};
  velocity_ = swung;

  // 5. Look ahead once a second.
  if (aiType == AIType::SPORT && !change) {
    t += dt;
    if (t > 1) {
      t = 0;
      SportCarRayHit();
    }
  }

  // 6.-7. Speeding up and braking move the target speed.
  if (addSpeed) {
    show(stop, false);
    targetSpeed += 10 * dt;
    if (targetSpeed > 20) {
      targetSpeed = 20;
      addSpeed = false;
    }
  }
  if (subSpeed) {
    show(stop, true);
    targetSpeed -= 10 * dt;
    if (targetSpeed < 9) {
      targetSpeed = 9;
      subSpeed = false;
    }
  }

  // 8.-9. Moving over, the indicator flashing: every 0.1 s to the right, 0.5 s to the left.
  Vec3 pos = car.position();
  if (TurnRight) {
    lighttimer += dt;
    if (lighttimer > 0.1f) {
      show(turnright, true);
      lighttimer = 0;
    } else {
      show(turnright, false);
    }
    if (StillToGo(pos.x, true) > 0.5f) {
      steeringAngle = rightAngel;
    } else {
      EndTurn(turnright);
      TurnRight = false;
    }
  } else if (TurnLeft) {
    lighttimer += dt;
    if (lighttimer > 0.5f) {
      show(turnleft, true);
      lighttimer = 0;
    } else {
      show(turnleft, false);
    }
    if (StillToGo(pos.x, false) > 0.5f) {
      steeringAngle = leftAngel;
    } else {
      EndTurn(turnleft);
      TurnLeft = false;
    }
  } else if (returning_) {
    ReturnToLane();
  }

  // The kinematic body goes where the velocity takes it, within its frozen axes.
  Vec3 step = velocity_ * dt;
  uint32_t frozen = rigid ? rigid->constraints() : 0;
  if (frozen & engine::constraints::FreezePositionX) step.x = 0;
  if (frozen & engine::constraints::FreezePositionY) step.y = 0;
  if (frozen & engine::constraints::FreezePositionZ) step.z = 0;
  car.setPositionAndRotation(pos + step, rot);
}

float CarAI::StillToGo(float x, bool rightTurn) const {
  // How far the lane still lies on the side the car turns toward. A car that has drifted past
  // its lane, and then picks that lane again from its placement lane, is already there: it
  // must not steer on across the road.
  const float toRight = dir == Dir::ZHENG ? 1.0f : -1.0f;  // an oncoming car's right is world -x
  return (targetX - x) * (rightTurn ? toRight : -toRight);
}

void CarAI::Shove(float speedKick, float sideways) {
  if (knocked_ || !placed_) return;
  speed = std::max(0.0f, speed + speedKick);
  Vec3 push = object().forward() * speedKick + Vec3(sideways, 0, 0);
  if (rigid && (rigid->constraints() & engine::constraints::FreezePositionX)) push.x = 0;
  velocity_ += push;
  if (std::fabs(sideways) > 1e-3f && !TurnRight && !TurnLeft) returning_ = true;
}

void CarAI::Knock(const Vec3& velocity, float spin) {
  if (!placed_) return;
  knocked_ = true;
  freshLife_ = false;
  velocity_ = Vec3(velocity.x, 0, velocity.z);
  knockSpin_ = spin;
  speed = 0;
  TurnRight = TurnLeft = addSpeed = subSpeed = returning_ = false;
  change = true;  // no more look-ahead in this life
  lighttimer = 0;
  show(stop, true);
}

void CarAI::KnockedStep(float dt) {
  // Tyres scrubbing sideways: the slide and the spin die away within a second or two.
  Object& car = object();
  float v = glm::length(velocity_);
  float slowed = std::max(0.0f, v - 14.0f * dt);
  velocity_ = v > 1e-4f ? velocity_ * (slowed / v) : Vec3(0);
  knockSpin_ *= std::max(0.0f, 1 - 2.5f * dt);
  Vec3 pos = car.position() + velocity_ * dt;
  // It stays between the barriers.
  if (roadWay.size() >= 2) {
    float edge = std::max(std::fabs(roadWay.front()), std::fabs(roadWay.back())) + 1.5f;
    if (std::fabs(pos.x) > edge) {
      pos.x = std::clamp(pos.x, -edge, edge);
      velocity_.x = 0;
    }
  }
  // Hazard lights.
  lighttimer += dt;
  bool on = std::fmod(lighttimer, 0.7f) < 0.35f;
  show(turnleft, on);
  show(turnright, on);
  car.setPositionAndRotation(pos, yaw(knockSpin_ * dt) * car.rotation());
}

void CarAI::ReturnToLane() {
  auto lane = static_cast<size_t>(targetWay);
  if (lane >= roadWay.size()) {
    returning_ = false;
    return;
  }
  float dx = roadWay[lane] - object().position().x;
  // Home when on the lane's centre and no longer carried sideways by the shove.
  if (std::fabs(dx) < 0.2f && std::fabs(velocity_.x) < 0.3f) {
    steeringAngle = yaw(getCarInitAngle);
    returning_ = false;
    return;
  }
  // Toward the lane as the car itself faces: its right is world +x when it drives with the player.
  bool towardPlusX = dx > 0;
  bool itsRight = dir == Dir::ZHENG ? towardPlusX : !towardPlusX;
  steeringAngle = itsRight ? rightAngel : leftAngel;
}

void CarAI::EndTurn(Object* glow) {
  steeringAngle = yaw(getCarInitAngle);
  change = false;
  show(glow, false);
}

void CarAI::SportCarRayHit() {
  const Vec3 o = RayOrigin();
  if (Blocked(o, forward, z + 5)) {
    addSpeed = false;
    subSpeed = true;
    // From the lane it is in: after a change, `way` still names the lane it was placed in.
    intway = CurrentLane();
    if (!Blocked(o, right, x)) {
      if (!Blocked(o + Vec3(1, 0, 0), rightForward, xz)) {
        StartTurnRight();
        return;
      }
    } else if (!Blocked(o, left, x) && !Blocked(o + Vec3(-1, 0, 0), leftForward, xz)) {
      StartTurnLeft();
      return;
    }
  }
  if (Blocked(o, back, z + 5)) {
    // Someone close behind: never brake, and hurry while moving over.
    addSpeed = TurnRight || TurnLeft;
    subSpeed = false;
  }
}

bool CarAI::MakeWay() {
  if (!placed_ || knocked_ || change || TurnRight || TurnLeft || dir != Dir::ZHENG || roadWay.empty()) return false;
  const int lane = CurrentLane();
  intway = lane;
  const int lanes = std::min(static_cast<int>(roadWay.size()), 4);
  // Beside it from the nose and from its middle (a car level with it), and ahead on that side.
  const Vec3 o = RayOrigin(), mid = object().position() + object().up() * 0.6f;
  auto clear = [&](const Vec3& side, const Vec3& diagonal, float dx) {
    return !Blocked(o, side, x) && !Blocked(mid, side, x) && !Blocked(o + Vec3(dx, 0, 0), diagonal, xz);
  };
  if (lane + 1 < lanes && clear(right, rightForward, 1)) {
    StartTurnRight();
    return true;
  }
  if (lane > 0 && clear(left, leftForward, -1)) {
    StartTurnLeft();
    return true;
  }
  return false;
}

void CarAI::StartTurnRight() {
  change = true;
  TurnRight = true;
  addSpeed = true;
  const int lanes = static_cast<int>(roadWay.size());
  // With the player the right lane is the next one up; against, the next one down.
  int to = dir == Dir::ZHENG ? intway + 1 : intway - 1;
  if (to < 0 || to >= lanes || to > 3) {
    TurnRight = false;  // refused at the edge of the road
    return;
  }
  targetX = roadWay[static_cast<size_t>(to)];
  targetWay = static_cast<Way>(to);
}

void CarAI::StartTurnLeft() {
  change = true;
  TurnLeft = true;
  addSpeed = true;
  const int lanes = static_cast<int>(roadWay.size());
  int to = dir == Dir::ZHENG ? intway - 1 : intway + 1;
  if (to < 0 || to >= lanes || to > 3) {
    TurnLeft = false;
    return;
  }
  targetX = roadWay[static_cast<size_t>(to)];
  targetWay = static_cast<Way>(to);
}

float CarAI::ExitOwnBoxes(const Vec3& origin, const Vec3& d, float from) const {
  float s = from;
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (engine::BoxCollider* box : ownBoxes_) {
      if (!box->isActiveAndEnabled()) continue;
      // The ray in the box's own frame (its scale included), so t stays in world metres.
      Object& bo = box->object();
      engine::Mat4 inv = bo.worldToLocal();
      Vec3 lo = Vec3(inv * engine::Vec4(origin, 1));
      Vec3 ld = Vec3(inv * engine::Vec4(d, 0));
      Vec3 lo0 = box->center() - box->size() * 0.5f, hi0 = box->center() + box->size() * 0.5f;
      float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
      bool miss = false;
      for (int k = 0; k < 3 && !miss; ++k) {
        if (std::fabs(ld[k]) < 1e-8f) {
          if (lo[k] < lo0[k] || lo[k] > hi0[k]) miss = true;
          continue;
        }
        float t1 = (lo0[k] - lo[k]) / ld[k], t2 = (hi0[k] - lo[k]) / ld[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) miss = true;
      }
      if (miss || tmax <= s || tmin > s + 1e-3f) continue;
      s = tmax + 1e-3f;
      moved = true;
    }
    if (!moved) break;
  }
  return s;
}

bool CarAI::Blocked(const Vec3& origin, const Vec3& d, float length) {
  Object* self = object().root();
  auto& physics = engine::PhysicsWorld::of(world());
  // The rays start at the nose, and the backward one runs through the car itself: the car's
  // own boxes are stepped over, never taken for an obstacle.
  float s = ExitOwnBoxes(origin, d, 0);
  for (int i = 0; i < 4 && s < length; ++i) {
    auto hit = physics.raycast(origin + d * s, d, length - s, obstacleLayers);
    if (!hit || !hit->object) return false;
    if (hit->object->root() != self) return true;
    float along = s + hit->distance;
    float next = ExitOwnBoxes(origin, d, along);
    s = next > along ? next : along + 0.01f;
  }
  return false;
}

}  // namespace game
