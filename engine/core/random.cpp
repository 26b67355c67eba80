#include "engine/core/random.h"

namespace engine {

namespace {
uint64_t g_seed = 20261222;
uint64_t g_draws = 0;
std::mt19937_64& gen() {
  static std::mt19937_64 g(g_seed);
  return g;
}
uint64_t draw() {
  ++g_draws;
  return gen()();
}
}  // namespace

void Random::seed(uint64_t seed) {
  g_seed = seed;
  g_draws = 0;
  gen().seed(seed);
}
uint64_t Random::currentSeed() { return g_seed; }

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Scaled draw rather than a distribution object: the same on every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return lo + static_cast<int>(draw() % span);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

float Random::value() { return static_cast<float>(static_cast<double>(draw() >> 11) * (1.0 / 9007199254740991.0)); }

Random::State Random::state() { return {g_seed, g_draws}; }

void Random::restore(const State& s) {
  seed(s.seed);
  // The generator's own sequence is the same on every standard library: skipping the draws
  // reaches the same state (a few million a second).
  gen().discard(s.draws);
  g_draws = s.draws;
}

}  // namespace engine
