/*
 * Moves traffic cars between a waiting list and an on-the-road list, switching their objects on
 * and off to match; Init has to fill the waiting list before GetAICar can hand anything out.
 */
#include "game/traffic/pool_w.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/traffic/car_ai.h"

namespace game {

PoolW* PoolW::Instance = nullptr;

void PoolW::awake() {
  Instance = this;
  setEnabled(false);  // it has no per-frame work
}

void PoolW::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PoolW::Init(const std::vector<engine::Prefab>& ais, int num) {
  // Only stored here: the spawners compare it with caraiActive's size before they call GetAICar.
  aiNum = num;
  caraiActive.clear();
  caraiNoActive.clear();
  for (const auto& prefab : ais)
    for (int i = 0; i < 2; ++i) {
      engine::Object* car = world().instantiate(prefab);
      if (!car) continue;
      car->setActive(false);
      if (auto* ai = car->get<CarAI>()) caraiNoActive.push_back(ai);
    }
}

CarAI* PoolW::GetAICar() {
  // Never asked for a car it does not have: an empty pool hands out nothing.
  if (caraiNoActive.empty()) return nullptr;
  int i = engine::Random::range(0, static_cast<int>(caraiNoActive.size()));
  CarAI* car = caraiNoActive[static_cast<size_t>(i)];
  caraiNoActive.erase(caraiNoActive.begin() + i);
  caraiActive.push_back(car);
  car->object().setActive(true);
  return car;
}

void PoolW::HideAICar(engine::Object* go) {
  if (!go) return;
  go->setActive(false);
  auto it = std::find_if(caraiActive.begin(), caraiActive.end(), [&](CarAI* c) { return &c->object() == go; });
  // A second call for the same car ends here, so it cannot enter the waiting list twice.
  if (it == caraiActive.end()) return;
  // Copied before the erase, which invalidates the iterator.
  caraiNoActive.push_back(*it);
  caraiActive.erase(it);
}

}  // namespace game
