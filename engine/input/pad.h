#pragma once
// The game pad's controls by name, as Input holds them: the buttons and axes of a common
// console pad, named by where they sit (A the bottom face button, B the right one, X the left
// one, Y the top one; Back and Start either side of the centre), and the shape a stick's lean
// is given before it steers (a dead zone, then a response curve).
#include <string_view>

namespace engine {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// Sticks read −1..1 with x to the right and y up; triggers 0 (let go) to 1 (pressed fully).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright" (SDL's names); Count for anything else.
PadButton padButtonFromName(std::string_view name);
std::string_view padButtonName(PadButton b);
// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"; Count for anything else.
PadAxis padAxisFromName(std::string_view name);
std::string_view padAxisName(PadAxis a);

// A stick's lean as it steers: nothing inside the dead zone (a resting stick never reads
// exactly 0), then (lean beyond it, rescaled to 0..1) ^ exponent, so that small leans steer
// finely and the full lean is still full lock. Keeps the sign; −1..1 in and out.
inline constexpr float kStickDeadZone = 0.15f;
inline constexpr float kStickExponent = 1.6f;
float shapeStick(float lean);

}  // namespace engine
