#pragma once
// Windmill blades: each listed object turns about its own z axis by 50 degrees a second.
#include <vector>

#include "engine/core/component.h"

namespace game {

class FengCheAni : public engine::Component {
 public:
  std::vector<engine::Object*> fengche;

  void update() override;
};

}  // namespace game
