#pragma once
// The traffic-car templates for the pool: saloons, a hatchback, an SUV, a van, a taxi, a lorry
// (AIType::LONG) and a sports car (AIType::SPORT). Each is tagged "AI" with a kinematic rigid
// body, one solid box collider and a CarAI, and carries named parts for the traffic AI:
// "RayPoint" at the nose, "FrontWheels" and "BackWheels", the glows "Stop", "TurnLeft" and
// "TurnRight" (hidden), and "HeadLights" / "TailLights", lit when the map asks for lights.
#include <vector>

#include "engine/core/prefab.h"

namespace game::content {

std::vector<engine::Prefab> trafficTemplates();

}  // namespace game::content
