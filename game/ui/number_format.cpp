#include "game/ui/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {
// value × 10^decimals, rounded half away from zero.
double scaledRound(float value, int decimals) {
  // Away from a half, the float itself rounds the same as its shortest decimal (they differ
  // by less than a float's precision): no need to print and parse, which the heads-up
  // display would otherwise do for every read-out on every step.
  const double scaled = static_cast<double>(value) * std::pow(10.0, decimals);
  const double frac = std::fabs(scaled - std::trunc(scaled));
  if (std::fabs(frac - 0.5) > 1e-6 * std::max(1.0, std::fabs(scaled))) {
    double r = std::round(scaled);
    return r == 0 ? 0.0 : r;
  }
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
  *end = '\0';
  double exact = std::strtod(buf, nullptr);  // the float's shortest decimal
  std::snprintf(buf, sizeof buf, "%.15g", exact * std::pow(10.0, decimals));
  double r = std::round(std::strtod(buf, nullptr));
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

std::string special(float v) { return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"); }
}  // namespace

double FixedScaled(float value, int decimals) {
  if (!std::isfinite(value)) return std::nan("");
  return scaledRound(value, std::max(decimals, 0));
}

std::string Fixed(float value, int decimals) {
  if (!std::isfinite(value)) return special(value);
  if (decimals < 0) decimals = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, scaledRound(value, decimals) / std::pow(10.0, decimals));
  return buf;
}

std::string Digits(float value, int minDigits) {
  if (!std::isfinite(value)) return special(value);
  double r = scaledRound(value, 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, r < 0 ? "-%0*.0f" : "%0*.0f", minDigits, std::fabs(r));
  return buf;
}

}  // namespace game
