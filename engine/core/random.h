#pragma once
// Seedable random numbers for game code (--seed makes a run repeatable).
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
  static std::mt19937_64& engine();
};

}  // namespace engine
