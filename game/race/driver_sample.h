#pragma once
// What the driver's controls held at one physics step: everything the driver input turns into
// steering, throttle and brake for that step. A live run reads it from the controls each step;
// a replay reads it back from the run's tape, so the same steps drive the same car.
#include <cstdint>

namespace game {

struct DriverSample {
  // Which control steers this step.
  enum class Steer : uint8_t {
    Hold = 0,    // none: the steering stays where it is (no control scheme active)
    Keys = 1,    // the "Horizontal" axis: its keys' part stepped toward `keys`, or the stick
    Analog = 2,  // `analog` as it stands (tilt, the on-screen wheel)
    Arrows = 3,  // the arrow buttons `left` and `right`, ramped each step
  };

  bool throttle = false;
  bool brake = false;
  bool left = false;  // the arrow buttons held
  bool right = false;
  Steer steer = Steer::Hold;
  float keys = 0;    // where the keys (and the d-pad) move the axis: -1, 0 or 1 (every step)
  float analog = 0;  // -1..1, read with Steer::Analog only (0 otherwise)
  // The pad's left stick, its lean in steps of 1/32767 (the pad's own resolution), read with
  // Steer::Keys only: the sample holds exactly the lean that steers.
  int16_t stick = 0;

  static constexpr float kStickSteps = 32767.0f;
  static int16_t StickUnits(float lean) {
    if (!(lean == lean)) return 0;  // NaN rests
    const float v = lean < -1 ? -1 : lean > 1 ? 1 : lean;
    return static_cast<int16_t>(v * kStickSteps + (v < 0 ? -0.5f : 0.5f));
  }
  float StickLean() const { return static_cast<float>(stick) / kStickSteps; }

  bool operator==(const DriverSample&) const = default;
};

}  // namespace game
