#include "game/traffic/car_ai.h"

#include "game/race/road_setting.h"

namespace game {

void CarAI::BeforeGetObject(Way lane, const engine::Vec3& pos, const engine::Quat& rot) {
  way = lane;
  float x = pos.x;
  if (RoadSetting::Instance) {
    const auto& lanes = RoadSetting::Instance->roadWay;
    auto i = static_cast<size_t>(lane);
    if (i < lanes.size()) x = lanes[i];
  }
  object().setPositionAndRotation(engine::Vec3(x, pos.y, pos.z), rot);
}

}  // namespace game
