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
    Keys = 1,    // the keyboard's axis, eased toward `keys` each step
    Analog = 2,  // `analog` as it stands (tilt, the on-screen wheel)
    Arrows = 3,  // the arrow buttons `left` and `right`, ramped each step
  };

  bool throttle = false;
  bool brake = false;
  bool left = false;  // the arrow buttons held
  bool right = false;
  Steer steer = Steer::Hold;
  float keys = 0;    // where the keyboard's axis eases toward: -1, 0 or 1 (eased every step)
  float analog = 0;  // -1..1, read with Steer::Analog only (0 otherwise)

  bool operator==(const DriverSample&) const = default;
};

}  // namespace game
