#include "game/race/input_system.h"

#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/game_mgr.h"
#include "game/profile/player.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/game_controller.h"
#include "game/race/line_car_control.h"
#include "game/race/race_view.h"
#include "game/race/replay/run_playback.h"
#include "game/race/replay/run_recorder.h"
#include "game/race/steering_wheel.h"
#include "game/services/game_manager.h"
#include "game/services/toast.h"

namespace game {

using engine::Input;
using engine::Key;

InputSystem* InputSystem::Instance = nullptr;

void InputSystem::awake() {
  Instance = this;
  // The car switches this component too: off when a crash takes over, on again when the player
  // continues.
  setEnabled(false);  // the race set-up enables it
}

void InputSystem::onDestroy() {
  // A newer instance may already have taken the pointer, and it must not be cleared then.
  if (Instance == this) Instance = nullptr;
}

void InputSystem::start() { controllType = engine::Device::isAndroid() ? InputType::Mobile : InputType::Keyboard; }

void InputSystem::SwitchController(int i) {
  sWheelControl = accelInput = arrowInput = false;
  auto show = [](engine::Object* o, bool on) {
    if (o) o->setActive(on);
  };
  tiltWanted = i == 0;
  switch (i) {
    case 0:
      if (!Input::hasAccelerometer()) {
        // No tilt sensor (a desktop, a browser that reports no motion): the arrows steer
        // instead, and the player is told once a run; tilt takes over if a sensor wakes up.
        show(aControll, true), show(gControll, false), show(wControll, false);
        arrowInput = true;
        // (Told to a player: not in a run nobody watches, nor to the bot.)
        if (!tiltFallbackTold && world().presented() && !world().findFirst<Autopilot>() && !RunPlayback::current)
          Toast::Show("No tilt sensor: steer with the arrows");
        tiltFallbackTold = true;
        break;
      }
      show(gControll, true), show(aControll, false), show(wControll, false);
      accelInput = true;
      break;
    case 1:
      show(aControll, true), show(gControll, false), show(wControll, false);
      arrowInput = true;
      break;
    case 2:
      show(wControll, true), show(gControll, false), show(aControll, false);
      sWheelControl = true;
      break;
    default:
      break;  // no scheme: steering stays where it is
  }
}

void InputSystem::Accel(bool state) { motorInput = state ? 1.0f : 0.0f; }

// The value is kept for the coming physics steps, while the rear light and skid marks react at
// once through OnBrakeSkid.
void InputSystem::Brake(bool state) {
  handBrake = state ? 1 : 0;
  if (lineCarControl) lineCarControl->OnBrakeSkid(state);
}

// Touch steering snaps to centre here; in keyboard mode update settles the value itself.
void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0;
}

void InputSystem::OverUpdate() {
  if (lineCarControl) lineCarControl->Move(0, motorInput, handBrake);
}

// Times one unbroken press of the throttle, in seconds; letting go starts it again from zero. The
// limits are 20, 50 and 90, and the saved Player flags let each award through once. At 60 s, for
// example, the 90 s test fails and the two lower awards are given if still missing.
void InputSystem::ThrottleAchievements(float dt) {
  if (motorInput == 0) {
    accelTimer = 0;
    return;
  }
  accelTimer += dt;
  if (accelTimer <= 20) return;
  if (accelTimer > 50) {
    if (accelTimer > 90 && !Player::no_Brake_Bronze3) {
      GameManager::unlockAchievement(Player::achievement_no_brake__gold);
      Player::B_No_Brake_Bronze3(true);
    }
    if (!Player::no_Brake_Bronze2) {
      GameManager::unlockAchievement(Player::achievement_no_brake__sliver);
      Player::B_No_Brake_Bronze2(true);
    }
  }
  if (!Player::no_Brake_Bronze) {
    GameManager::unlockAchievement(Player::achievement_no_brake__bronze);
    Player::B_No_Brake_Bronze(true);
  }
}

void InputSystem::KeyboardControls() {
  // Pedals: Up or W is the throttle; Down, S or Space the brake.
  auto anyHeld = [](std::initializer_list<Key> keys) {
    for (Key k : keys)
      if (Input::key(k)) return true;
    return false;
  };
  auto anyEdge = [](std::initializer_list<Key> keys, bool down) {
    for (Key k : keys)
      if (down ? Input::keyDown(k) : Input::keyUp(k)) return true;
    return false;
  };
  const auto throttle = {Key::Up, Key::W};
  const auto brake = {Key::Down, Key::S, Key::Space};
  if (anyEdge(throttle, true)) Accel(true);
  if (anyEdge(throttle, false) && !anyHeld(throttle) && !padThrottle) Accel(false);
  if (anyEdge(brake, true)) Brake(true);
  if (anyEdge(brake, false) && !anyHeld(brake) && !padBrake) Brake(false);
  // The other on-screen buttons, by key: nitro (Shift, held), horn (H), camera (C), pause (Esc, P).
  RaceControls* hud = RaceControls::current;
  if (!hud) return;
  if (Input::keyDown(Key::LeftShift) || Input::keyDown(Key::RightShift)) hud->OnHold("btnFull", true);
  if ((Input::keyUp(Key::LeftShift) || Input::keyUp(Key::RightShift)) && !anyHeld({Key::LeftShift, Key::RightShift}))
    hud->OnHold("btnFull", false);
  // The click buttons answer only while the controls are on screen: behind the pause screen,
  // a tip, a countdown or the end of a run, the horn stays quiet and the view stays put.
  if (!hud->Shown()) return;
  if (Input::keyDown(Key::H)) hud->OnHorn();
  if (Input::keyDown(Key::C)) hud->OnCamera();
  if (Input::keyDown(Key::Escape) || Input::keyDown(Key::P)) hud->OnPause();
}

void InputSystem::PadControls() {
  using engine::PadAxis;
  using engine::PadButton;
  auto pedal = [](PadAxis trigger, bool held) {
    const float v = Input::padAxis(trigger);
    return held ? v >= kPedalOff : v >= kPedalOn;
  };
  auto keyHeld = [](std::initializer_list<Key> keys) {
    for (Key k : keys)
      if (Input::key(k)) return true;
    return false;
  };
  // A pedal the keyboard also holds stays down when the trigger lets go, as the other way round.
  if (const bool t = pedal(PadAxis::RightTrigger, padThrottle); t != padThrottle) {
    padThrottle = t;
    if (t || controllType != InputType::Keyboard || !keyHeld({Key::Up, Key::W})) Accel(t);
  }
  if (const bool b = pedal(PadAxis::LeftTrigger, padBrake); b != padBrake) {
    padBrake = b;
    if (b || controllType != InputType::Keyboard || !keyHeld({Key::Down, Key::S, Key::Space})) Brake(b);
  }
  RaceControls* hud = RaceControls::current;
  if (!hud) return;
  if (Input::padButtonDown(PadButton::A)) hud->OnHold("btnFull", true);
  if (Input::padButtonUp(PadButton::A)) hud->OnHold("btnFull", false);
  if (Input::padButtonDown(PadButton::X)) hud->OnHorn();
  if (Input::padButtonDown(PadButton::Y)) hud->OnCamera();
  if ((Input::padButtonDown(PadButton::Start) || Input::padRemoved()) && hud->Shown()) hud->OnPause();
}

void InputSystem::CrashRumble() {
  if (world().findFirst<Autopilot>()) return;
  Input::rumble(kCrashRumble[0], kCrashRumble[1], kCrashRumble[2]);
}

void InputSystem::update() {
  // A replay drives from its tape: the controls on screen and the keys are the viewer's.
  if (RunPlayback::current) return;
  const float dt = engine::Time::delta();
  if (tiltWanted && arrowInput && Input::hasAccelerometer()) SwitchController(0);
  ThrottleAchievements(dt);
  PadControls();
  if (controllType == InputType::Keyboard) KeyboardControls();
}

DriverSample InputSystem::ReadControls() const {
  DriverSample s;
  s.throttle = motorInput != 0;
  s.brake = handBrake != 0;
  s.left = left;
  s.right = right;
  s.keys = Input::horizontalTarget();
  // On-screen steering (arrows held, or the wheel off centre) wins over the keyboard axis, so
  // the touch controls work with a mouse too. A pad plugged in steers in place of tilt or the
  // touch scheme.
  const bool touchSteer = (arrowInput && (left || right)) ||
                          (sWheelControl && steeringWheel && (steeringWheel->Held() || steeringWheel->GetAngle() != 0));
  if ((controllType == InputType::Keyboard || Input::padConnected()) && !touchSteer) {
    s.steer = DriverSample::Steer::Keys;
    s.stick = DriverSample::StickUnits(Input::padAxis(engine::PadAxis::LeftX));
  } else if (accelInput) {
    s.steer = DriverSample::Steer::Analog;
    s.analog = std::clamp(Input::acceleration().x * 5.0f, -1.0f, 1.0f);
  } else if (sWheelControl) {
    if (steeringWheel) {
      s.steer = DriverSample::Steer::Analog;
      // (The driving model clamps its steering to the same range.)
      s.analog = std::clamp(steeringWheel->GetClampedValue(), -1.0f, 1.0f);
    }
  } else if (arrowInput) {
    s.steer = DriverSample::Steer::Arrows;
  }
  return s;
}

void InputSystem::Apply(const DriverSample& s, float dt) {
  motorInput = s.throttle ? 1.0f : 0.0f;
  if ((handBrake != 0) != s.brake) Brake(s.brake);
  keyAxis = Input::stepHorizontal(keyAxis, s.keys, dt);
  switch (s.steer) {
    case DriverSample::Steer::Keys: steerInput = Input::horizontalWithStick(keyAxis, s.StickLean()); break;
    case DriverSample::Steer::Analog: steerInput = s.analog; break;
    case DriverSample::Steer::Arrows:
      // Full lock in 0.2 s; pressing against the steering snaps it to 0 first; let go, it
      // eases back to the centre.
      if (s.left) steerInput = std::clamp(steerInput - 5 * dt, -1.0f, 0.0f);
      if (s.right) steerInput = std::clamp(steerInput + 5 * dt, 0.0f, 1.0f);
      if (!s.left && !s.right) steerInput = engine::lerp(steerInput, 0, 5 * dt);
      break;
    case DriverSample::Steer::Hold: break;
  }
}

void InputSystem::fixedUpdate() {
  if (!lineCarControl) return;
  const DriverSample s = RunPlayback::current ? RunPlayback::current->Controls() : ReadControls();
  if (RunRecorder* recorder = RunRecorder::current) recorder->Controls(s);
  Apply(s, engine::Time::delta());
  GameController* rules = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  if (rules && rules->start)
    lineCarControl->Move(steerInput, motorInput, handBrake);
  else
    lineCarControl->Move(0, 0, 0);
}

}  // namespace game
