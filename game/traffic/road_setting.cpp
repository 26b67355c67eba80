/*
 * Recycles a fixed set of road segments: each SetNextRoad call shifts one by the loop length, then
 * steps the index on.
 */
#include "game/traffic/road_setting.h"

namespace game {

RoadSetting* RoadSetting::Instance = nullptr;

void RoadSetting::awake() {
  Instance = this;
  v = engine::Vec3(0);
}

void RoadSetting::onDestroy() {
  // A newer instance that has replaced this one stays registered.
  if (Instance == this) Instance = nullptr;
}

void RoadSetting::SetNextRoad() {
  if (roads.empty()) return;
  const int n = static_cast<int>(roads.size());
  if (n >= 5) {
    // The two segments moved most recently (the two farthest ahead) stay hidden.
    for (auto* r : roads)
      if (r) r->setActive(true);
    // With five segments and index 0, this is 4: segments 4 and 0 are hidden.
    int before = currentRoad == 0 ? n - 1 : currentRoad - 1;
    if (roads[static_cast<size_t>(currentRoad)]) roads[static_cast<size_t>(currentRoad)]->setActive(false);
    if (roads[static_cast<size_t>(before)]) roads[static_cast<size_t>(before)]->setActive(false);
  }
  if (engine::Object* seg = roads[static_cast<size_t>(currentRoad)]) {
    // Local x and y become zero; only z carries over.
    v = engine::Vec3(0, 0, seg->localPosition().z + (b ? -distance : distance));
    seg->setLocalPosition(v);
  }
  currentRoad = (currentRoad + 1) % n;
}

}  // namespace game
