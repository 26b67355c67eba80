#pragma once
// The read-outs over the cockpit: speed as digits and needle, gear, score, distance, the timed
// mode's clock, the high-speed and wrong-lane badges (sharing two slots), the overtake combo
// badge with its emptying ring, the two floating overtake scores and the add-time strip. The
// race rules push the values; this screen formats and shows them.
//
// Badge slots: the high-speed and the wrong-lane badge share two positions, recorded from
// where the two badges stand one frame after the screen first shows. A badge shown while the
// other shows takes the second slot, alone it takes the first; when one hides, the other moves
// to the first. Showing a shown badge or hiding a hidden one changes nothing.
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/race/race_view.h"
#include "game/screens/race/hud_animations.h"
#include "game/ui/panel_base.h"

namespace game {

class GameInfoViewPresenter : public PanelBase<GameInfoViewPresenter>, public RaceHud {
 public:
  engine::Text* txtCurrentSpeed = nullptr;
  engine::Image* imgIndic = nullptr;  // the speed needle, turned about its local z axis
  engine::Text* txtCurrentGear = nullptr;
  engine::Text* txtScore = nullptr;
  engine::Text* txtDistance = nullptr;
  engine::Text* txtTime = nullptr;
  engine::Image* imgTime = nullptr;
  engine::Image* imgHighSpeed = nullptr;
  engine::Text* txtHighSpeed = nullptr;
  engine::Image* imgErrorRoad = nullptr;
  engine::Text* txtErrorRoadTime = nullptr;
  engine::Image* imgOverTake = nullptr;
  engine::Text* txtCombo = nullptr;
  engine::Text* txtComboCaption = nullptr;  // "OVERTAKE" for a window's first pass, then "COMBO"
  engine::Image* imgComboTime = nullptr;
  ScoreAni* LeftScoreAni = nullptr;
  ScoreAni* RightScoreAni = nullptr;
  UIMoveAni* uiMoveAni = nullptr;

  engine::Image* imgDial = nullptr;        // the dial's face (the needle turns on it)
  engine::Image* imgCompactSpeed = nullptr;  // the small backing of the digits alone
  // The speedometer as a whole and where it stands in each view: in the views from outside,
  // where the car sits low in the middle of the picture, smaller and low enough to stay below it.
  engine::Object* speedometer = nullptr;
  engine::ui::Place cockpitMeter, outsideMeter;
  float cockpitMeterScale = 1, outsideMeterScale = 1;

  // Speed in km/h as "00", and the needle at lerp(165°, 10°, speed / the dial's top).
  void UpdateCurrentSpeed(float speed) override;
  // Scales the dial to a car: its top speed (nitro included) fits on it, rounded up.
  void SetDialTop(float kmh) override;
  float DialTop() const { return dialTop; }
  // In the cockpit the car's own dashboard shows the dials: the HUD keeps only its digits,
  // small, below the steering wheel; the outside views show the full dial, below the car.
  void SetCockpitView(bool cockpit) override;
  bool CockpitView() const { return cockpitView; }
  void UpdateScore(int score) override;
  // The current high-speed stretch in seconds, "0.0".
  void UpdateHighSpeed(float f) override;
  void ShowOrHideHighSpeed(bool b) override;
  // 0 hides the wrong-lane badge; any other value shows it with the seconds, "0.0".
  void UpdateErrorRoad(float errorRoadTime) override;
  // The combo badge: "X" and the count while shown; its caption names a combo only from the
  // second overtake of a window (the first shows X2, its points' multiple of 100).
  void ShowOrHideOverTake(bool isShow, int combo) override;
  // Fill of the combo ring.
  void UpdateComboTime(float f) override;
  // The overtake's points floating up on its side.
  void ShowOverTakeScore(bool isRight, const std::string& str) override;
  // Kilometres, "0.00".
  void UpdateDistance(float distance) override;
  void ShowPanel() override { SetShown(true); }
  void HidePanel() { SetShown(false); }

  // Widgets the race sets directly: the gear, the clock's seconds, the clock itself (hiding it
  // moves the pause and camera buttons up to its height) and the add-time strip.
  void SetGearText(const std::string& gear) override;
  void SetTimeText(const std::string& seconds) override;
  void ShowClock(bool shown) override;
  void SetAddTimeStrip(bool running) override;

  bool HighSpeedShown() const { return highSpeedShown; }
  bool ErrorRoadShown() const { return errorRoadShown; }
  bool OverTakeShown() const { return overTakeShown; }
  bool StripRunning() const { return uiMoveAni && uiMoveAni->enabled(); }
  bool ClockShown() const { return imgTime && imgTime->object().activeSelf(); }
  // The needle's local z angle.
  float NeedleAngle() const { return temp.z; }
  // The two badge slots (local positions under the badges' parent), once recorded.
  bool SlotsRecorded() const { return slotsRecorded; }
  engine::Vec3 Slot(int i) const { return i == 0 ? pos0 : pos1; }

  // The race reaches this screen as its RaceHud while it exists.
  void awake() override;
  void onDestroy() override;
  void start() override;

 private:
  engine::Routine OpeningRoutine();
  // Shows or hides one of the two slot badges, keeping the other in its right slot.
  void SetBadge(engine::Image* badge, bool& shown, engine::Image* other, bool otherShown, bool show);

  engine::Vec3 pos0{0}, pos1{0};
  engine::Vec3 temp{0, 0, 165};
  float dialTop = 150;
  // The speed last written on the read-out: the same speed (cruising) is not printed again.
  float shownSpeed = -1;
  // What the score, distance, high-speed and wrong-lane read-outs last showed (the distance
  // and times as FixedScaled gives them): they are written only when that changes, not on
  // every step (their texts are this screen's alone).
  std::optional<int> shownScore;
  double shownDistance = std::nan("");
  double shownHighSpeed = std::nan("");
  double shownErrorRoad = std::nan("");
  static bool ShowsAlready(double& shown, float value, int decimals);
  bool cockpitView = false;
  bool slotsRecorded = false;
  bool highSpeedShown = false, errorRoadShown = false, overTakeShown = false;
};

}  // namespace game
