#pragma once
// Scene-wide look: ambient light, distance fog and the sky behind everything. One set for the
// whole game, like the engine's other static settings; a scene sets what it wants when built.
#include "engine/math/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Vec3 ambientLight{0.35f, 0.37f, 0.42f};

  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Vec3 fogColor{0.6f, 0.65f, 0.7f};
  float fogStart = 50;       // Linear: no fog nearer than this
  float fogEnd = 300;        // Linear: all fog from here on
  float fogDensity = 0.01f;  // the exponential modes

  // The sky that cameras clearing to the sky show: zenith colour above, horizon colour at the
  // horizon and below (the fog colour instead while fog is on, so the distance blends away).
  Vec3 skyColor{0.32f, 0.52f, 0.82f};
  Vec3 horizonColor{0.75f, 0.82f, 0.9f};

  // How much fog a point at this view depth gets, 0..1.
  float fogAmount(float depth) const;

  static RenderSettings& current();
  static void reset() { current() = RenderSettings{}; }
};

}  // namespace engine
