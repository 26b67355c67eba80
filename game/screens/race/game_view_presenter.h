#pragma once
// The driving controls over the cockpit: nine hold buttons (steer left and right, nitro, and
// throttle and brake for each of the three control layouts), three click buttons (horn,
// camera, pause) and the nitro fuel bar.
//
// Hold buttons act on press and release, routed by their object's name:
//   "btnSteerLeft", "btnSteerRight"                            steer (InputSystem left, right)
//   "btnBrakeW", "btnBrakeG", "btnBrakeA1", "btnBrakeA2"       brake
//   "btnThrottleG", "btnThrottleW", "btnThrottleA"             throttle
//   "btnFull"                                                  nitro
// Any other name does nothing (the arrow layout's brake must be named "btnBrakeA1" or "A2").
//
// The three control groups (tilt, arrows, steering wheel) are handed to the driver input,
// which shows the one of the stored control type; the wheel picture's press, drag and release
// turn the wheel.
#include <set>
#include <string>

#include "engine/ui/builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/race/race_view.h"
#include "game/ui/panel_base.h"

namespace game {

class SteeringWheel;
class InputSystem;

class GameViewPresenter : public PanelBase<GameViewPresenter>, public RaceControls {
 public:
  engine::Button* btnSteerLeft = nullptr;
  engine::Button* btnSteerRight = nullptr;
  engine::Button* btnFull = nullptr;
  engine::Button* btnBrakeW = nullptr;
  engine::Button* btnThrottleW = nullptr;
  engine::Button* btnBrakeG = nullptr;
  engine::Button* btnThrottleG = nullptr;
  engine::Button* btnThrottleA = nullptr;
  engine::Button* btnBrakeA = nullptr;
  engine::Button* btnHorn = nullptr;
  engine::Button* btnCamera = nullptr;
  engine::Button* btnPause = nullptr;
  engine::Image* imgFull = nullptr;

  // The control groups: tilt (pedals only), arrow buttons, steering wheel.
  engine::Object* gControll = nullptr;
  engine::Object* aControll = nullptr;
  engine::Object* wControll = nullptr;
  // On the wheel picture; its UI_Element is the picture that turns.
  SteeringWheel* steeringWheel = nullptr;

  void ShowPanel() { SetShown(true); }
  // Also lets go of the hold buttons held down at that moment.
  void HidePanel();
  bool Shown() const override { return IsShown(); }
  // The fuel bar shows f seconds of fuel as a share of the tank (full: the whole bar).
  void UpdateImgFull(float f) override;
  // The tank the bar measures, seconds of burn: a full tank fills the bar whatever its size.
  void SetFuelCapacity(float seconds) override { fuelCapacity = seconds > 0 ? seconds : 10; }
  float FuelFill() const;
  // Nitro on or off: the rules' useFull and their CarFull.
  void UseFull(bool flag);
  // A hold button's press (true) or release (false), by its object's name.
  void OnHold(const std::string& buttonName, bool state) override;
  void OnHorn() override;
  void OnCamera() override;
  void OnPause() override;
  // The horn stands above the brake in the cockpit; in the views from outside, where the car
  // drives through the middle band of the picture (to the lanes on the right as well), it
  // moves down into the strip below the car, right of the speedometer.
  void SetCockpitView(bool cockpit) override;
  engine::ui::Place cockpitHorn, outsideHorn;

  // Gives the driver input this screen's control groups and wheel (those it has).
  void HandControlsTo(InputSystem& input) const;

  // The race reaches this screen as its RaceControls while it exists.
  void awake() override;
  void onDestroy() override;

 private:
  void WireSteeringWheel();
  float fuelFill = 0;
  float fuelCapacity = 10;
  std::set<std::string> held;  // hold buttons pressed and not yet released
};

}  // namespace game
