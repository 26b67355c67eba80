#pragma once
// A turntable: turns about its own vertical axis at a fixed speed.
#include "engine/core/component.h"

namespace game {

class CarContainerRotate : public engine::Component {
 public:
  float speed = 20;  // degrees per second

  void update() override;
};

}  // namespace game
