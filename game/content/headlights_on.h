#pragma once
// On a night map: switches the player car's headlights on once the car is on the road (its
// set-up leaves them off; the horn still flashes them).
#include "engine/core/component.h"

namespace game::content {

class HeadlightsOn : public engine::Component {
 public:
  void update() override;

 private:
  bool done = false;
};

}  // namespace game::content
