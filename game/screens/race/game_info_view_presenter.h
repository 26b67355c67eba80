#pragma once
// The read-outs over the cockpit: speed, gear, score, distance, the timed mode's clock, the
// high-speed and wrong-lane badges, the overtake combo and its pop-ups. The race rules push
// the values; this screen formats and shows them.
#include <string>

#include "engine/core/component.h"

namespace game {

class GameInfoViewPresenter : public engine::Component {
 public:
  static GameInfoViewPresenter* Instance;
  engine::Object* UIGameObject = nullptr;

  void UpdateCurrentSpeed(float speed);
  void UpdateScore(int score);
  void UpdateHighSpeed(float f);
  void ShowOrHideHighSpeed(bool b);
  void UpdateErrorRoad(float errorRoadTime);
  void ShowOrHideOverTake(bool isShow, int combo);
  void UpdateComboTime(float f);
  void ShowOverTakeScore(bool isRight, const std::string& str);
  void UpdateDistance(float distance);
  void ShowPanel();
  void HidePanel();

  // Widgets the race sets directly.
  void SetGearText(const std::string& gear);
  void SetTimeText(const std::string& seconds);
  void ShowClock(bool shown);
  void SetAddTimeStrip(bool running);

  // What the read-outs show now (also for tests and the headless report).
  std::string txtCurrentSpeed, txtCurrentGear = "1", txtScore = "0", txtDistance = "0.00", txtTime = "60";
  std::string txtHighSpeed, txtErrorRoadTime, txtCombo, lastOverTakeScore;
  float needleAngle = 165;
  float comboFill = 0;
  bool highSpeedShown = false, errorRoadShown = false, overTakeShown = false, clockShown = false, stripRunning = false;

  void awake() override;
  void onDestroy() override;
};

}  // namespace game
