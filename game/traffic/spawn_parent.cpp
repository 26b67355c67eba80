#include "game/traffic/spawn_parent.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/core/tag.h"
#include "game/profile/map_manager.h"
#include "game/race/road_setting.h"
#include "game/traffic/pool_w.h"

namespace game {

void SpawnCar::awake() { restime = engine::Random::range(0.0f, 10.0f); }

void SpawnCar::Spawn() {
  timer += engine::Time::delta();
  if (timer < restime) return;
  timer = 0;
  restime = engine::Random::range(2.0f, 5.0f);
  PoolW* pool = PoolW::Instance;
  if (!pool || static_cast<int>(pool->caraiActive.size()) >= pool->aiNum || !can) return;
  if (CarAI* car = pool->GetAICar()) car->BeforeGetObject(way, object().position(), object().rotation());
}

void SpawnCar::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag(Tag::AI)) return;
  can = false;
  aiList.push_back(&other.object());
}

void SpawnCar::onTriggerExit(engine::Collider& other) {
  if (!other.object().compareTag(Tag::AI)) return;
  aiList.erase(std::remove(aiList.begin(), aiList.end(), &other.object()), aiList.end());
  if (aiList.empty()) can = true;
}

void SpawnParent::awake() {
  spawnCars.clear();
  for (engine::Object* child : object().children())
    for (auto* s : child->getAllInChildren<SpawnCar>(true)) spawnCars.push_back(s);
}

void SpawnParent::update() {
  for (SpawnCar* s : spawnCars) s->Spawn();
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

void SpawnTime::update() {
  timer += engine::Time::delta();
  if (timer <= restartime || !go || go->activeSelf() || roadWay.size() < 4) return;
  float x = roadWay[static_cast<size_t>(engine::Random::range(0, 4))];
  pos = engine::Vec3(x, object().position().y, object().position().z);
  go->setPosition(pos);
  go->setActive(true);
  timer = 0;
}

}  // namespace game
