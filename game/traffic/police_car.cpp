#include "game/traffic/police_car.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/core/tag.h"
#include "game/profile/set_manager.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/player_car.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/traffic_scene.h"

namespace game {

using engine::Object;
using engine::Vec3;

PlayerCar* PoliceCar::Player() {
  // The player car is made when the race starts, after the scene: take the run's from the scene.
  if (!player && TrafficScene::current) player = TrafficScene::current->RunPlayerCar();
  return player;
}

void PoliceCar::start() {
  if (!audio) return;
  audio->setLoop(true);
  if (SetManager* set = SetManager::Instance; set && !heardSetting_) {
    set->AddAudioSource(audio);
    audio->setMute(set->SoundMute());
    heardSetting_ = true;
  }
  audio->play();
}

void PoliceCar::fixedUpdate() {
  PlayerCar* p = Player();
  if (!p) return;  // nobody to chase yet
  const float dt = engine::Time::delta();
  Vec3 pos = object().position();
  const float zP = p->CarPosition().z;

  if (pos.z > zP + d) {
    // Ahead: shadow the player at its speed less 2 m/s.
    float v = p->CarSpeedKmh() * 0.277f - 2;
    speed = speed + (v - speed) * std::min(1.0f, dt);
    d = 0;
  } else {
    // Behind or level: chase, and look for the clearest lane five times a second.
    d = 10;
    speed += 5 * dt;
    if (road) road->setPosition(Vec3(road->position().x, pos.y, pos.z - 2));
    t += dt;
    if (t > 0.2f) {
      t = 0;
      RayHit();
    }
  }
  Calu();
  KeepClearOfTraffic(0);
  Move();
}

bool PoliceCar::KeepClearOfTraffic(float side) {
  PoolW* pool = PoolW::Instance;
  if (!pool) return false;
  const Vec3 pos = object().position();
  // The nearest car ahead whose width meets the police car's, and any car level beside it.
  const CarAI* ahead = nullptr;
  float aheadDz = 0;
  bool beside = false;
  for (const CarAI* ai : pool->caraiActive) {
    if (ai->Knocked()) continue;
    const Vec3 q = ai->object().position();
    const float dx = q.x - pos.x, dz = q.z - pos.z;
    if (std::fabs(dx) < 2.0f && dz > -2.5f && dz < 80 && (!ahead || dz < aheadDz)) {
      ahead = ai;
      aheadDz = dz;
    }
    if (side != 0 && std::fabs(dz) < 6 && dx * side > 0 && std::fabs(dx) < 3.4f) beside = true;
  }
  if (side != 0) return beside;
  if (!ahead) return false;
  // With the siren behind it, a car moves over when it can (once asked, once a life).
  if (ahead != askedCar_ || ahead->life() != askedLife_) {
    askedCar_ = ahead;
    askedLife_ = ahead->life();
    const_cast<CarAI*>(ahead)->MakeWay();
  }
  // No faster than stops short of it at a firm brake; inside the gap, it drops back.
  const float lead = std::max(0.0f, ahead->velocity().z);
  const float room = aheadDz - kKeepBehind;
  const float most = room > 0 ? lead + std::sqrt(2 * kBrake * room) : std::max(0.0f, lead + 2 * room);
  speed = std::min(speed, most);
  return false;
}

void PoliceCar::RayHit() {
  auto& physics = engine::PhysicsWorld::of(world());
  const size_t n = std::min(roadWays.size(), hit.size());
  for (size_t i = 0; i < n; ++i) {
    if (!roadWays[i]) continue;
    Vec3 origin = roadWays[i]->position();
    auto h = physics.raycast(origin, Vec3(0, 0, 1), kRayLength, lm);
    if (h) {
      hit[i] = *h;
    } else {
      // A clear lane records the whole ray, so it is the one preferred.
      hit[i] = engine::RaycastHit{};
      hit[i].distance = kRayLength;
      hit[i].point = origin + Vec3(0, 0, kRayLength);
    }
  }
}

bool PoliceCar::OurLane(size_t lane) const {
  return lane < roadWays.size() && roadWays[lane] && !CarAI::OncomingLane(static_cast<int>(lane));
}

float PoliceCar::KeepToOurSide(float x) const {
  // Between the outermost lanes that drive the player's way.
  float lo = 0, hi = 0;
  bool any = false;
  for (size_t i = 0; i < roadWays.size(); ++i) {
    if (!OurLane(i)) continue;
    const float lx = roadWays[i]->position().x;
    lo = any ? std::min(lo, lx) : lx;
    hi = any ? std::max(hi, lx) : lx;
    any = true;
  }
  return any ? std::clamp(x, lo, hi) : x;
}

int PoliceCar::Calu() {
  // Only the lanes that drive the player's way: an oncoming lane often runs clear far ahead,
  // and the cars that come down it would meet the police car head on.
  const size_t n = std::min(roadWays.size(), hit.size());
  size_t best = n;
  for (size_t i = 0; i < n; ++i)
    if (OurLane(i) && (best == n || hit[i].distance > hit[best].distance)) best = i;
  if (best == n) return roadId;
  gotoRoad = roadWays[best]->position().x;
  dis = hit[best].distance;
  roadId = static_cast<int>(best);
  return roadId;
}

void PoliceCar::Move() {
  const float dt = engine::Time::delta();
  Object& car = object();
  // 1.-2. Along its own heading; wheels and beacons turn every step.
  car.translate(Vec3(0, 0, speed * dt));
  if (Wheel1) Wheel1->rotate(Vec3(speed, 0, 0));
  if (Wheel2) Wheel2->rotate(Vec3(speed, 0, 0));
  if (BlueLight) BlueLight->rotate(Vec3(0, 10, 0));
  if (RedLight) RedLight->rotate(Vec3(0, 10, 0));

  // 3. Sideways.
  PlayerCar* p = Player();
  if (p) {
    Vec3 pos = car.position();
    Vec3 pp = p->CarPosition();
    float e = 0;
    // Never sideways into a car beside it.
    const bool leftTaken = KeepClearOfTraffic(-1), rightTaken = KeepClearOfTraffic(1);
    if (pos.z < pp.z + 10) {
      // Chasing: quickly across to the chosen lane.
      if (leftTaken && pos.x - gotoRoad >= 0.2f) {
        e = 0;
      } else if (rightTaken && pos.x - gotoRoad <= -0.2f) {
        e = 0;
      } else if (pos.x - gotoRoad >= 0.2f) {
        car.translate(Vec3(-5 * dt, 0, 0));
        e = -1;
      } else if (pos.x - gotoRoad <= -0.2f) {
        car.translate(Vec3(5 * dt, 0, 0));
        e = 1;
      }
      steer = e;
    } else {
      // Ahead: drift into the player's lane at 4% of its speed, or as near as it can stay on
      // its own side when the player is out on the oncoming side.
      const float toX = KeepToOurSide(pp.x);
      float step = speed * dt * 0.04f;
      if ((leftTaken && pos.x - toX >= 0.2f) || (rightTaken && pos.x - toX <= -0.2f)) {
        e = 0;
      } else if (pos.x - toX >= 0.2f) {
        car.translate(Vec3(-step, 0, 0));
        e = -1;
      } else if (pos.x - toX <= -0.2f) {
        car.translate(Vec3(step, 0, 0));
        e = 1;
      }
      steer = steer + (e - steer) * std::min(1.0f, 2 * dt);
    }
  }

  // 4. The body leans its nose toward where the car is going.
  target = engine::angleAxis(steer * angle, Vec3(0, 1, 0));
  if (body) body->setLocalRotation(engine::lerp(body->localRotation(), target, dt * angleSpeed));
}

bool PoliceCar::StillOurs(const Blinking& b) const {
  Object* o = b.object.get();
  if (!o || o->destroyed()) return false;
  auto* ai = o->get<CarAI>();
  if (ai && ai->life() != b.life) return false;  // back in the pool and out again since
  if (PoolW* pool = PoolW::Instance; pool && ai)
    return std::find(pool->caraiActive.begin(), pool->caraiActive.end(), ai) != pool->caraiActive.end();
  return true;
}

engine::Routine PoliceCar::HideCar(Object* go) {
  if (!go) co_return;
  auto* ai = go->get<CarAI>();
  Blinking b{go, go, ai ? ai->life() : 0u};
  blinking_.push_back(b);
  auto forget = [this, go] {
    blinking_.erase(std::remove_if(blinking_.begin(), blinking_.end(), [go](const Blinking& e) { return e.raw == go; }),
                    blinking_.end());
  };
  // Off, on, off, on, 0.2 s each; then off the road for good.
  for (int i = 0; i < 4; ++i) {
    if (!StillOurs(b)) {
      forget();
      co_return;
    }
    go->setActive(i % 2 == 1);
    co_await engine::waitSeconds(0.2);
  }
  forget();
  if (StillOurs(b) && PoolW::Instance) PoolW::Instance->HideAICar(go);
}

void PoliceCar::onDisable() {
  // The blinking stops with this car; the cars it was blinking leave the road now rather
  // than stay hidden and still counted among the cars on the road.
  std::vector<Blinking> pending;
  pending.swap(blinking_);
  for (const Blinking& b : pending)
    if (StillOurs(b) && PoolW::Instance) PoolW::Instance->HideAICar(b.raw);
}

}  // namespace game
