#pragma once
// Turns its object steadily about its own up axis (pickups, signs).
#include "engine/core/component.h"

namespace game::content {

class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 90;
  void update() override;
};

}  // namespace game::content
