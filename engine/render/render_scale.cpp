/*
 * Two pairs of process-wide values, each a chosen one over an automatic one: a query takes the
 * chosen value while it is set. Scales are clamped as they are stored, so current() is within
 * kMin..kMax without a check of its own.
 */
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::optional<float> g_chosen;
float g_automatic = 1.0f;
std::optional<bool> g_dynamicChosen;
bool g_dynamicAutomatic = false;

// std::clamp would let a NaN through, so a scale that is not finite becomes full size.
float clampScale(float s) { return std::isfinite(s) ? std::clamp(s, RenderScale::kMin, RenderScale::kMax) : 1.0f; }
}  // namespace

float RenderScale::current() { return g_chosen ? *g_chosen : g_automatic; }

void RenderScale::choose(std::optional<float> scale) { g_chosen = scale ? std::optional<float>(clampScale(*scale)) : std::nullopt; }

std::optional<float> RenderScale::chosen() { return g_chosen; }

void RenderScale::setAutomatic(float scale) { g_automatic = clampScale(scale); }

float RenderScale::automatic() { return g_automatic; }

bool RenderScale::dynamic() { return g_dynamicChosen.value_or(g_dynamicAutomatic); }

void RenderScale::chooseDynamic(std::optional<bool> on) { g_dynamicChosen = on; }

std::optional<bool> RenderScale::dynamicChosen() { return g_dynamicChosen; }

void RenderScale::setDynamicAutomatic(bool on) { g_dynamicAutomatic = on; }

int RenderScale::scaledSide(int screen, float scale) {
  if (screen <= 0) return 0;
  // A side of 1080 at 0.75 gives 810; at 0.3, raised to 0.5, it gives 540.
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(screen) * clampScale(scale))), 1, screen);
}

}  // namespace engine
