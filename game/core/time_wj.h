#pragma once
// Real time between frames, also while the game's time scale is 0: what countdowns and the
// continue offer step with while the game is frozen.
#include "engine/core/component.h"
#include "engine/core/time.h"

namespace game {

class TimeWJ : public engine::Component {
 public:
  static inline float DeltaTime = 0;
  float lastTime = 0;

  void update() override {
    float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    DeltaTime = now - lastTime;
    lastTime = now;
  }
};

}  // namespace game
