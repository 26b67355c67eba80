#pragma once
// The timed mode's add-time pickup: a glowing strip along a lane, a clock hovering at its
// near end, inside a trigger volume tagged "AddTime" (AddTime) on a kinematic body so the
// recycling volume sees it too. The clock gains 5 s for every second the car spends in the
// zone, so the zone is a stretch of road, long enough to be worth seconds at full speed.
#include "engine/core/prefab.h"

namespace game::content {

// Metres of lane the zone covers, centred on the pickup's position.
inline constexpr float kTimeZoneLength = 40;

engine::Prefab timePickupTemplate();

}  // namespace game::content
