#pragma once
// The driver's input: touches, tilt, the keyboard or a game pad turned into steering, throttle
// and brake, fed to the player car each physics step. One touch scheme at a time: tilt (0),
// arrow buttons (1) or the on-screen steering wheel (2); without a tilt sensor the arrows stand
// in for tilt. A game pad, whenever one is plugged in, steers with its left stick or d-pad (the
// "Horizontal" axis), and presses the pedals and the other buttons as the keys do (PadControls).
// It also times how long the throttle is held, for three achievements, and shakes the pad on a
// crash.
//
// Each physics step it reads what the controls hold (a DriverSample) and turns that into the
// step's steering, throttle and brake; the "Horizontal" axis (keys, d-pad, stick) and the
// arrows' ramp are stepped with the physics, so that a run follows from its samples alone,
// whatever the frame rate. The samples go to the run's recording; in a replay they come from
// its tape instead, and the live controls are left alone.
#include "engine/core/component.h"
#include "game/race/driver_sample.h"

namespace game {

class LineCarControl;
class SteeringWheel;

enum class InputType { Keyboard = 0, Mobile = 1 };

class InputSystem : public engine::Component {
 public:
  static InputSystem* Instance;

  InputType controllType = InputType::Keyboard;
  LineCarControl* lineCarControl = nullptr;
  SteeringWheel* steeringWheel = nullptr;
  engine::Object* wControll = nullptr;
  engine::Object* aControll = nullptr;
  engine::Object* gControll = nullptr;
  bool left = false;
  bool right = false;

  void SwitchController(int i);
  void Accel(bool state);
  void Brake(bool state);
  void SteerRelease();
  void OverUpdate();
  // The crash shakes the pad (where it has motors); not in a run the bot drives.
  void CrashRumble();

  // The pad's pedals: a trigger pressed to kPedalOn holds its pedal down until it is let
  // back under kPedalOff (the driving model takes a pedal as on or off).
  static constexpr float kPedalOn = 0.3f;
  static constexpr float kPedalOff = 0.2f;
  // The crash's rumble: the strong motor, the weak one, seconds.
  static constexpr float kCrashRumble[3] = {1.0f, 0.6f, 0.45f};

  float SteerInput() const { return steerInput; }
  float MotorInput() const { return motorInput; }
  int HandBrake() const { return handBrake; }
  float AccelTimer() const { return accelTimer; }
  // The arrow buttons' scheme (control type 1) is the one active.
  bool ArrowsActive() const { return arrowInput; }
  // What the live controls hold now.
  DriverSample ReadControls() const;

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  void ThrottleAchievements(float dt);
  void KeyboardControls();
  // One step of a sample: the pedals as held, the steering from its control.
  void Apply(const DriverSample& s, float dt);
  // Right trigger throttle, left trigger brake, A nitro (held), X horn, Y camera, Start pause;
  // the pad in use unplugged while the controls show pauses the run, as a console does.
  void PadControls();

  float motorInput = 0;
  float steerInput = 0;
  int handBrake = 0;
  bool sWheelControl = false;
  bool accelInput = false;
  bool arrowInput = false;
  bool tiltWanted = false;        // the tilt scheme is chosen (the arrows stand in without a sensor)
  bool tiltFallbackTold = false;  // the player was told the arrows stand in for tilt
  bool padThrottle = false, padBrake = false;  // the pad holds the pedal down
  float accelTimer = 0;
  float keyAxis = 0;  // the keys' part of the "Horizontal" axis, as the steps have moved it
};

}  // namespace game
