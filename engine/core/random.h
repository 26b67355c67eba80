#pragma once
// Seedable random numbers for game code (--seed makes a run repeatable). Every number drawn
// is counted, so the generator's state is two numbers, the seed and the draws since it, and
// can be put back exactly (a replay starts its race where the run's random numbers stood).
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void seed(uint64_t seed);
  static uint64_t currentSeed();
  // A whole number in [minInclusive, maxExclusive); min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // A float in [min, max].
  static float range(float min, float max);
  // A float in [0, 1].
  static float value();

  // Where the numbers stand: the last seed and the numbers drawn since.
  struct State {
    uint64_t seed = 0;
    uint64_t draws = 0;
    bool operator==(const State&) const = default;
  };
  static State state();
  // The numbers as they stood at `state`.
  static void restore(const State& state);
};

}  // namespace engine
