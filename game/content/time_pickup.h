#pragma once
// The timed mode's add-time pickup: a glowing clock hovering over a lane inside a trigger
// volume tagged "AddTime" (AddTime), on a kinematic body so the recycling volume sees it too.
#include "engine/core/prefab.h"

namespace game::content {

engine::Prefab timePickupTemplate();

}  // namespace game::content
