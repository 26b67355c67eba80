/*
 * Turns pad button and axis names into enum values and back, and shapes a stick's lean for
 * steering. In both directions the enum value is the index into a name table, so each table must
 * keep its enum's order. Count is the answer for a name that is not found.
 */
#include "engine/input/pad.h"

#include <cmath>

namespace engine {

namespace {
constexpr std::string_view kButtonNames[] = {"a",
                                             "b",
                                             "x",
                                             "y",
                                             "back",
                                             "guide",
                                             "start",
                                             "leftstick",
                                             "rightstick",
                                             "leftshoulder",
                                             "rightshoulder",
                                             "dpup",
                                             "dpdown",
                                             "dpleft",
                                             "dpright"};
// Catches a missing or extra name, but not two swapped ones: "dpleft" must stay at index 13, the
// value of DpadLeft.
static_assert(sizeof(kButtonNames) / sizeof(kButtonNames[0]) == static_cast<size_t>(PadButton::Count));
constexpr std::string_view kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(sizeof(kAxisNames) / sizeof(kAxisNames[0]) == static_cast<size_t>(PadAxis::Count));
}  // namespace

PadButton padButtonFromName(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i)
    if (name == kButtonNames[i]) return static_cast<PadButton>(i);
  return PadButton::Count;
}

std::string_view padButtonName(PadButton b) {
  const auto i = static_cast<size_t>(b);
  // As size_t a negative value turns huge, so one test covers both ends.
  return i < static_cast<size_t>(PadButton::Count) ? kButtonNames[i] : std::string_view("unknown");
}

PadAxis padAxisFromName(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(PadAxis::Count); ++i)
    if (name == kAxisNames[i]) return static_cast<PadAxis>(i);
  return PadAxis::Count;
}

std::string_view padAxisName(PadAxis a) {
  const auto i = static_cast<size_t>(a);
  return i < static_cast<size_t>(PadAxis::Count) ? kAxisNames[i] : std::string_view("unknown");
}

float shapeStick(float lean) {
  const float size = std::fabs(lean);
  if (!(size > kStickDeadZone)) return 0;  // NaN reads as resting too
  // Starts from 0 at the dead zone's edge, so steering does not jump there; a lean past 1 is
  // capped. 0.575 gives 0.425 / 0.85 = 0.5.
  const float beyond = std::fmin(1.0f, (size - kStickDeadZone) / (1.0f - kStickDeadZone));
  // The size alone goes into pow, since a negative base with this fractional exponent gives NaN;
  // -0.575 ends as about -0.33.
  return std::copysign(std::pow(beyond, kStickExponent), lean);
}

}  // namespace engine
