/*
 * Maps view depth to fog by the selected curve; the shared settings are built on first use.
 */
#include "engine/render/render_settings.h"

#include <cmath>

namespace engine {

float RenderSettings::fogAmount(float depth) const {
  if (!fog) return 0;
  depth = std::max(depth, 0.0f);
  switch (fogMode) {
    case FogMode::Linear:
      // With 50 and 300, depth 175 gives 0.5; an empty or reversed range becomes a step at fogEnd.
      return fogEnd > fogStart ? clamp01((depth - fogStart) / (fogEnd - fogStart)) : (depth >= fogEnd ? 1.0f : 0.0f);
    case FogMode::Exponential:
      return clamp01(1.0f - std::exp(-fogDensity * depth));
    case FogMode::ExponentialSquared: {
      float d = fogDensity * depth;
      return clamp01(1.0f - std::exp(-d * d));
    }
  }
  return 0;
}

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

}  // namespace engine
