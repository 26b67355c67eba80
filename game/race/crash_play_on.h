#pragma once
// How long a crash plays on before the game freezes on it: two seconds of the race's own time,
// counted in physics steps from the crash's, so that the freeze falls after the same step
// however the frames fell (a replay of the run freezes, and goes on, where the run did).
#include <cmath>
#include <cstdint>

#include "engine/core/time.h"

namespace game {

class CrashPlayOn {
 public:
  static constexpr float kSeconds = 2;

  // The crash happened (in the step under way, or just before the next).
  void Begin() { crashStep_ = engine::Time::fixedSteps(); }
  // The crash has played on its two seconds (asked in each step after it).
  bool Over() const {
    const auto steps = static_cast<uint64_t>(std::lround(kSeconds / engine::Time::fixedDelta()));
    return engine::Time::fixedSteps() - crashStep_ >= steps;
  }

 private:
  uint64_t crashStep_ = 0;
};

}  // namespace game
