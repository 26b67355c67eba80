/*
 * Turns the values pushed by the race rules into texts, fills, angles and visibility on the HUD.
 * The update methods remember what they last wrote where a repeat is likely, so an unchanged value
 * costs a comparison instead of a new text. The two slot badges go through SetBadge, which relies
 * on positions that OpeningRoutine records one frame after start. Until then badges can show and
 * hide but are not moved.
 */
#include "game/screens/race/game_info_view_presenter.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/race_art.h"
#include "game/ui/number_format.h"

namespace game {

namespace {
// Null widgets are accepted here and in setShown, so a layout may leave a read-out out.
void setText(engine::Text* t, std::string s) {
  if (t) t->setText(std::move(s));
}
void setShown(engine::Graphic* g, bool shown) {
  if (g) g->object().setActive(shown);
}
// Brings a widget's placement up to date before code reads or moves it.
engine::Object& laidOut(engine::Object& o) {
  if (auto* rt = engine::ui::findRect(&o)) rt->ensureLayout();
  return o;
}
}  // namespace

// The base runs first because the next line reads Instance.
void GameInfoViewPresenter::awake() {
  PanelBase::awake();
  RaceHud::current = Instance;
}

void GameInfoViewPresenter::onDestroy() {
  // Cleared only while it still points here, so a screen registered later keeps its place.
  if (RaceHud::current == this) RaceHud::current = nullptr;
  PanelBase::onDestroy();
}

void GameInfoViewPresenter::start() { startRoutine(OpeningRoutine()); }

// Flags are reset together with their widgets: SetBadge trusts the flag and returns early when it
// already matches the request.
engine::Routine GameInfoViewPresenter::OpeningRoutine() {
  setShown(imgOverTake, false);
  overTakeShown = false;
  setShown(imgErrorRoad, false);
  errorRoadShown = false;
  // The high-speed badge too, until the rules first show it: the first frames of a race run
  // no physics step that would hide it.
  setShown(imgHighSpeed, false);
  highSpeedShown = false;
  co_await engine::nextFrame();
  // Where the scene placed the two badges are the two slots.
  if (imgHighSpeed) pos0 = laidOut(imgHighSpeed->object()).localPosition();
  if (imgErrorRoad) pos1 = laidOut(imgErrorRoad->object()).localPosition();
  slotsRecorded = true;
}

// Example: high-speed shows alone at pos0, then wrong-lane joins at pos1. When high-speed hides,
// wrong-lane moves to pos0, and a returning high-speed badge takes pos1.
void GameInfoViewPresenter::SetBadge(engine::Image* badge, bool& shown, engine::Image* other, bool otherShown,
                                     bool show) {
  if (show == shown) return;
  shown = show;
  if (show) {
    if (badge && slotsRecorded) badge->object().setLocalPosition(otherShown ? pos1 : pos0);
    setShown(badge, true);
    return;
  }
  setShown(badge, false);
  if (otherShown && other && slotsRecorded) other->object().setLocalPosition(pos0);
}

void GameInfoViewPresenter::UpdateCurrentSpeed(float speed) {
  if (speed != shownSpeed || !txtCurrentSpeed) {
    setText(txtCurrentSpeed, Digits(speed, 2));
    shownSpeed = speed;
  }
  // With a dial top of 150, a speed of 75 gives 87.5 degrees. The angle is stored even when the
  // needle is not turned, so NeedleAngle stays current.
  temp = engine::Vec3(0, 0, engine::lerp(165.0f, 10.0f, speed / dialTop));
  if (imgIndic && world().presented()) imgIndic->object().setLocalEulerAngles(temp);
}

void GameInfoViewPresenter::SetDialTop(float kmh) {
  dialTop = race_art::DialTop(kmh);
  // The face is chosen from the rounded top, the same value the needle is scaled by.
  if (imgDial) imgDial->setSprite(race_art::dial(dialTop));
}

void GameInfoViewPresenter::SetCockpitView(bool cockpit) {
  cockpitView = cockpit;
  setShown(imgDial, !cockpit);
  setShown(imgCompactSpeed, cockpit);
  if (speedometer) {
    engine::ui::apply(engine::ui::rectOf(speedometer), cockpit ? cockpitMeter : outsideMeter);
    const float k = cockpit ? cockpitMeterScale : outsideMeterScale;
    speedometer->setLocalScale(engine::Vec3(k, k, 1));
  }
}

// shownScore starts empty, so a first score of 0 is still written.
void GameInfoViewPresenter::UpdateScore(int score) {
  if (shownScore && *shownScore == score) return;
  shownScore = score;
  setText(txtScore, std::to_string(score));
}

// Records the new value as a side effect, so a caller that gets false must write the text. The
// fields start as NaN, which makes the first call return false.
bool GameInfoViewPresenter::ShowsAlready(double& shown, float value, int decimals) {
  const double now = FixedScaled(value, decimals);
  if (now == shown) return true;  // never for a value Fixed spells out: NaN equals nothing
  shown = now;
  return false;
}

void GameInfoViewPresenter::UpdateHighSpeed(float f) {
  if (!ShowsAlready(shownHighSpeed, f, 1)) setText(txtHighSpeed, Fixed(f, 1));
}

void GameInfoViewPresenter::ShowOrHideHighSpeed(bool b) {
  SetBadge(imgHighSpeed, highSpeedShown, imgErrorRoad, errorRoadShown, b);
}

void GameInfoViewPresenter::UpdateErrorRoad(float t) {
  bool show = t != 0;
  SetBadge(imgErrorRoad, errorRoadShown, imgHighSpeed, highSpeedShown, show);
  // Hiding leaves both text and remembered value alone, so they still agree when the badge
  // returns.
  if (show && !ShowsAlready(shownErrorRoad, t, 1)) setText(txtErrorRoadTime, Fixed(t, 1));
}

void GameInfoViewPresenter::ShowOrHideOverTake(bool isShow, int combo) {
  if (!isShow) {
    overTakeShown = false;
    setShown(imgOverTake, false);
    return;
  }
  // Written on each call, since the count can rise while the badge stays up: 2 gives "X2" with
  // "OVERTAKE", 3 gives "X3" with "COMBO".
  setText(txtCombo, "X" + std::to_string(combo));
  setText(txtComboCaption, combo <= 2 ? "OVERTAKE" : "COMBO");
  if (!overTakeShown) {
    overTakeShown = true;
    setShown(imgOverTake, true);
  }
}

void GameInfoViewPresenter::UpdateComboTime(float f) {
  if (imgComboTime) imgComboTime->setFillAmount(f);
}

void GameInfoViewPresenter::ShowOverTakeScore(bool isRight, const std::string& str) {
  // SetText adds the "X" and restarts the float, so a second score on the same side replaces the
  // first.
  if (ScoreAni* a = isRight ? RightScoreAni : LeftScoreAni) a->SetText(str);
}

void GameInfoViewPresenter::UpdateDistance(float d) {
  if (!ShowsAlready(shownDistance, d, 2)) setText(txtDistance, Fixed(d, 2));
}

void GameInfoViewPresenter::SetGearText(const std::string& gear) { setText(txtCurrentGear, gear); }

void GameInfoViewPresenter::SetTimeText(const std::string& s) { setText(txtTime, s); }

void GameInfoViewPresenter::ShowClock(bool shown) {
  setShown(imgTime, shown);
  if (shown || !imgTime) return;
  // Without the clock, the pause and camera buttons take its place: its height, their own x.
  if (GameViewPresenter* controls = GameViewPresenter::Instance) {
    const float y = laidOut(imgTime->object()).position().y;
    for (engine::Button* b : {controls->btnPause, controls->btnCamera}) {
      if (!b) continue;
      engine::Vec3 p = laidOut(b->object()).position();
      b->object().setPosition(engine::Vec3(p.x, y, p.z));
    }
  }
}

void GameInfoViewPresenter::SetAddTimeStrip(bool running) {
  // Switching the component is enough: its onEnable shows the strip's pieces and its onDisable
  // hides them.
  if (uiMoveAni) uiMoveAni->setEnabled(running);
}

}  // namespace game
