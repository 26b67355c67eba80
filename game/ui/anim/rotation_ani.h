#pragma once
// A spinner: turns about its own z axis by 180 degrees a second.
#include "engine/core/component.h"

namespace game {

class RotationAni : public engine::Component {
 public:
  void update() override;
};

}  // namespace game
