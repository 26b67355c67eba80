#pragma once
// The game-over screen. At a crash the race rules hand it the end-of-run record: the crash
// plays on for two seconds, then the game freezes, the run's coins are credited, the best score
// is reported and the crash box offers a continue for a rewarded video behind a three-second
// countdown (TangkuangAni). Declining, or letting the countdown run out, reports the game-over
// and shows the results box with at most one pop-up: the rating request or the offer of a
// locked car that videos unlock (OverTanKuang). From the results the player restarts, goes
// back to the garage, opens the leaderboards or shares the game.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/race/crash_play_on.h"
#include "game/race/over_args.h"
#include "game/race/race_view.h"
#include "game/ui/panel_base.h"

namespace game {

class Car;

// The continue countdown: it starts whenever its object becomes active and enabled (with the
// crash box): a quarter-second pop-in, then the ring empties over three seconds of real time
// while "ClockTicking" plays; at the end it calls action. It holds while a video plays.
class TangkuangAni : public engine::Component {
 public:
  std::function<void()> action;
  engine::Image* img = nullptr;  // the ring

  float Elapsed() const { return timer; }

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  float timer = 0;
  bool holding = false;  // a continue video is on screen
};

// The offer of a locked car that rewarded videos unlock.
class OverTanKuang : public engine::Component {
 public:
  engine::Button* btnCanel = nullptr;
  engine::Button* btnBuy = nullptr;
  engine::Text* carPrice = nullptr;  // "x " and the videos still needed
  engine::Text* carName = nullptr;   // which car is offered

  void Init(int carid);
  Car* OfferedCar() const { return car; }

 private:
  void ShowPrice();
  void Watch();
  Car* car = nullptr;
};

class OverViewPresenter : public PanelBase<OverViewPresenter>, public RaceOver {
 public:
  engine::Button* btnCancel = nullptr;
  engine::Button* btnFree = nullptr;
  engine::Button* btnRank = nullptr;
  engine::Button* btnReplay = nullptr;  // the run just ended, played back in the replay viewer
  engine::Button* btnLevel = nullptr;
  engine::Button* btnMenu = nullptr;
  engine::Button* btnRestart = nullptr;
  engine::Button* btnRate = nullptr;
  engine::Button* btnShare = nullptr;
  engine::Image* imgCrashed = nullptr;  // the crash box (continue offer)
  engine::Image* imgOver = nullptr;     // the results box
  engine::Text* txtScore = nullptr;
  engine::Text* txtScoreCoins = nullptr;
  engine::Text* txtDistance = nullptr;
  engine::Text* txtDistanceCoins = nullptr;
  engine::Text* txtMiss = nullptr;
  engine::Text* txtMissCoins = nullptr;
  engine::Text* txtHighSpeedTime = nullptr;
  engine::Text* txtHighSpeedCoins = nullptr;
  engine::Text* txtErrorRoadTime = nullptr;  // its parent is the wrong-lane row
  engine::Text* txtErrorRoadCoins = nullptr;
  engine::Text* txtTotalCoins = nullptr;  // its parent is the total row
  TangkuangAni* tangkuangAni = nullptr;
  engine::Prefab rate;        // the rating request (with RatePanel)
  engine::Prefab car3, car7;  // the car offers (with OverTanKuang)

  // Called by the race rules at a crash (or when the timed mode's clock runs out).
  void ShowPanel(const OverArgs& oa) override;
  void HidePanel() { SetShown(false); }

  // The record being shown (null before the first).
  const OverArgs* Shown() const override { return overArgs.get(); }
  // The shown record's coins have been credited.
  bool Credited() const { return credited; }
  // What the last crediting added to the balance. A record covers the whole run, continues
  // included, so a run that crashes again is paid only what it earned since the crash before.
  int CoinsCredited() const { return coinsCredited; }
  // Every record handed over so far (a continued run can end more than once).
  int timesShown = 0;
  // The pop-up copy made with the results box (null when none).
  engine::Object* PopUp() const override { return popUp.get(); }

  // What the race and its bot see of it (RaceOver).
  void CloseForContinue() override;
  int TimesShown() const override { return timesShown; }
  bool CrashBoxShown() const override;
  bool ResultsShown() const override;
  engine::Button* ChoiceButton(Choice choice) const override;

  // The race reaches this screen as its RaceOver while it exists.
  void awake() override;
  void onDestroy() override;
  // The crash plays on, each physics step (the freeze falls after the same step in a replay).
  void fixedUpdate() override;

 private:
  void FillResults();
  // REPLAY: the run just ended, in the replay viewer (back to the garage after).
  void WatchReplay();
  void ShowCrashBox();
  void Decline(bool clicked);
  void ShowResults();
  void Continue();
  void Leaderboards();
  engine::Object* CopyPopUp(const engine::Prefab& prefab);

  std::unique_ptr<OverArgs> overArgs;
  CrashPlayOn playOn;
  bool credited = false;
  int coinsCredited = 0;
  // The coins this run has been paid by its earlier records (before its continues).
  int runCoinsPaid = 0;
  engine::Weak<engine::Object> popUp;
  bool totalRowHomeKnown = false;
  engine::Vec3 totalRowHome{0};
};

}  // namespace game
