#include "game/traffic/spawn_parent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/core/game_context.h"
#include "game/core/tag.h"
#include "game/profile/map_manager.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"

namespace game {

namespace {
// A car placed in `lane` at `z` would close the road: every other lane already holds a car
// within kWayThrough of it (a car between two lanes holds both).
bool closesTheRoad(const PoolW& pool, int lane, float z) {
  if (!RoadSetting::Instance) return false;
  const std::vector<float>& lanes = RoadSetting::Instance->roadWay;
  for (size_t k = 0; k < lanes.size(); ++k) {
    if (static_cast<int>(k) == lane) continue;
    bool held = false;
    for (const CarAI* ai : pool.caraiActive) {
      const engine::Vec3 p = ai->object().position();
      held |= std::fabs(p.x - lanes[k]) < 2.0f && std::fabs(p.z - z) < SpawnCar::kWayThrough;
    }
    if (!held) return false;
  }
  return !lanes.empty();
}
}  // namespace

void SpawnCar::awake() { restime = engine::Random::range(0.0f, 10.0f); }

void SpawnCar::Spawn() {
  timer += engine::Time::delta();
  if (timer < restime) return;
  timer = 0;
  restime = engine::Random::range(2.0f, 5.0f);
  if (!can) ForgetGoneCars();
  PoolW* pool = PoolW::Instance;
  if (!pool || static_cast<int>(pool->caraiActive.size()) >= pool->aiNum || !can) return;
  // The player always keeps a way through: a car that would close the last open lane waits
  // (a quarter of a second, then tries again) instead, so the density stays.
  if (closesTheRoad(*pool, static_cast<int>(way), object().position().z)) {
    timer = std::max(0.0f, restime - 0.25f);
    return;
  }
  if (CarAI* car = pool->GetAICar()) car->BeforeGetObject(way, object().position(), object().rotation());
}

namespace {
uint32_t lifeOf(const engine::Object& o) {
  auto* ai = o.getInParent<CarAI>();
  return ai ? ai->life() : 0;
}
}  // namespace

void SpawnCar::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(Tag::AI)) return;
  can = false;
  aiList.push_back(&other.object());
  inside_.push_back({&other.object(), &other.object(), lifeOf(other.object())});
}

void SpawnCar::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(Tag::AI)) return;
  engine::Object* o = &other.object();
  aiList.erase(std::remove(aiList.begin(), aiList.end(), o), aiList.end());
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(), [o](const Inside& e) { return e.raw == o; }),
                inside_.end());
  if (aiList.empty()) can = true;
}

void SpawnCar::ForgetGoneCars() {
  auto gone = [](const Inside& e) {
    engine::Object* o = e.object.get();
    return !o || !o->activeInHierarchy() || lifeOf(*o) != e.life;
  };
  for (const Inside& e : inside_)
    if (gone(e)) aiList.erase(std::remove(aiList.begin(), aiList.end(), e.raw), aiList.end());
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(), gone), inside_.end());
  // Entries made by hand (with no record of their own) stay until they leave.
  if (aiList.empty()) can = true;
}

void SpawnParent::awake() {
  spawnCars.clear();
  for (engine::Object* child : object().children())
    for (auto* s : child->getAllInChildren<SpawnCar>(true)) spawnCars.push_back(s);
}

void SpawnParent::onEnable() { Prefill(); }

void SpawnParent::Prefill() {
  PoolW* pool = PoolW::Instance;
  if (prefilled_ || !play || !pool) return;
  prefilled_ = true;
  // Lanes and heading as the points ahead have them.
  std::vector<SpawnCar*> ahead;
  for (SpawnCar* s : spawnCars)
    if (!s->behind) ahead.push_back(s);
  if (ahead.empty()) return;
  const float z0 = play->position().z;
  int lastLane = -1;
  for (float d : prefill) {
    if (static_cast<int>(pool->caraiActive.size()) >= pool->aiNum) break;
    // A lane for each, never the same twice running, so the opening road is not one queue.
    int pick = engine::Random::range(0, static_cast<int>(ahead.size()));
    if (pick == lastLane) pick = (pick + 1) % static_cast<int>(ahead.size());
    engine::Vec3 at(0, 0, z0 + d);
    // Never the car that would close the road: the next lane instead, or none at this distance.
    int tries = 0;
    for (; tries < static_cast<int>(ahead.size()); ++tries, pick = (pick + 1) % static_cast<int>(ahead.size()))
      if (!closesTheRoad(*pool, static_cast<int>(ahead[static_cast<size_t>(pick)]->way), at.z)) break;
    if (tries == static_cast<int>(ahead.size())) continue;
    lastLane = pick;
    SpawnCar* point = ahead[static_cast<size_t>(pick)];
    at.x = point->object().position().x;
    at.y = point->object().position().y;
    if (CarAI* car = pool->GetAICar()) car->BeforeGetObject(point->way, at, point->object().rotation());
  }
}

void SpawnParent::fixedUpdate() {
  // How fast the player really goes down the road, from its progress (smoothed over steps).
  float playerX = 0, playerZ = 0;
  const float dt = engine::Time::delta();
  if (play) {
    playerX = play->position().x;
    playerZ = play->position().z;
    if (hasLastZ_ && dt > 0) playerSpeed_ = engine::lerp(playerSpeed_, (playerZ - lastZ_) / dt, std::min(1.0f, 4 * dt));
    lastZ_ = playerZ;
    hasLastZ_ = true;
  }
  const float playerSpeed = playerSpeed_;
  for (SpawnCar* s : spawnCars) {
    if (s->behind) {
      // Behind: only while the traffic is the faster, and never straight into the player's lane.
      if (playerSpeed >= behindBelow) continue;
      if (std::fabs(s->object().position().x - playerX) < 2.5f) continue;
    } else if (playerSpeed < std::max(aheadAbove, s->onlyAbove)) {
      continue;  // a car placed far ahead of a slow player would only drive away from it
    }
    s->Spawn();
  }
  // Out of reach ahead: back to the pool.
  if (PoolW* pool = PoolW::Instance; pool && play) {
    const float reach = playerSpeed < aheadAbove ? farAheadSlow : farAhead;
    std::vector<engine::Object*> gone;
    for (CarAI* ai : pool->caraiActive)
      if (ai->object().position().z - playerZ > reach) gone.push_back(&ai->object());
    for (engine::Object* o : gone) pool->HideAICar(o);
  }
}

void SpawnTime::awake() {
  // Only the timed mode places pickups; the scene holds this disabled otherwise.
  if (MapManager::Instance && MapManager::Instance->currentMap &&
      MapManager::Instance->currentMap->type == ModeType::Timer)
    setEnabled(true);
}

void SpawnTime::start() {
  go = world().instantiate(addTime);
  if (go) go->setActive(false);
  if (RoadSetting::Instance) roadWay = RoadSetting::Instance->roadWay;
}

void SpawnTime::fixedUpdate() {
  timer += engine::Time::delta();
  if (timer <= restartime || !go || go->activeSelf() || roadWay.size() < 4) return;
  float x = roadWay[static_cast<size_t>(engine::Random::range(0, 4))];
  pos = engine::Vec3(x, object().position().y, object().position().z);
  go->setPosition(pos);
  go->setActive(true);
  timer = 0;
}

void Move::start() {
  if (PoolW::Instance && GameContext::gameContext) PoolW::Instance->Init(GameContext::gameContext->ais, 5);
}

void Move::fixedUpdate() { object().translate(engine::Vec3(0, 0, speed * engine::Time::delta())); }

}  // namespace game
