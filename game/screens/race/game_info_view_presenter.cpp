#include "game/screens/race/game_info_view_presenter.h"

#include <cstdio>

#include "engine/math/math.h"

namespace game {

GameInfoViewPresenter* GameInfoViewPresenter::Instance = nullptr;

namespace {
std::string format(const char* f, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, static_cast<double>(v));
  return buf;
}
}  // namespace

void GameInfoViewPresenter::awake() { Instance = this; }
void GameInfoViewPresenter::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameInfoViewPresenter::UpdateCurrentSpeed(float speed) {
  txtCurrentSpeed = format("%02.0f", speed);
  needleAngle = engine::lerp(165.0f, 10.0f, speed / 150.0f);
}
void GameInfoViewPresenter::UpdateScore(int score) { txtScore = std::to_string(score); }
void GameInfoViewPresenter::UpdateHighSpeed(float f) { txtHighSpeed = format("%.1f", f); }
void GameInfoViewPresenter::ShowOrHideHighSpeed(bool b) { highSpeedShown = b; }
void GameInfoViewPresenter::UpdateErrorRoad(float t) {
  errorRoadShown = t != 0;
  if (errorRoadShown) txtErrorRoadTime = format("%.1f", t);
}
void GameInfoViewPresenter::ShowOrHideOverTake(bool isShow, int combo) {
  overTakeShown = isShow;
  if (isShow) txtCombo = "X" + std::to_string(combo);
}
void GameInfoViewPresenter::UpdateComboTime(float f) { comboFill = engine::clamp01(f); }
void GameInfoViewPresenter::ShowOverTakeScore(bool, const std::string& str) { lastOverTakeScore = "X" + str; }
void GameInfoViewPresenter::UpdateDistance(float d) { txtDistance = format("%.2f", d); }
void GameInfoViewPresenter::ShowPanel() {
  if (UIGameObject) UIGameObject->setActive(true);
}
void GameInfoViewPresenter::HidePanel() {
  if (UIGameObject) UIGameObject->setActive(false);
}
void GameInfoViewPresenter::SetGearText(const std::string& gear) { txtCurrentGear = gear; }
void GameInfoViewPresenter::SetTimeText(const std::string& s) { txtTime = s; }
void GameInfoViewPresenter::ShowClock(bool shown) { clockShown = shown; }
void GameInfoViewPresenter::SetAddTimeStrip(bool running) { stripRunning = running; }

}  // namespace game
