#pragma once
// The pause screen, and the service that freezes and unfreezes the run for everybody: the
// pause button, the start and resume countdowns, first-time tips and loss of focus all go
// through Pause() and Resume(). PauseAni is the four-step countdown that runs in real time
// while the game is frozen and calls back when it ends.
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace game {

enum class TStype { HighSpeed = 0, OverTake = 1, OverTakeCombo = 2, ErrorRoad = 3 };

class PauseAni : public engine::Component {
 public:
  // Starts a countdown that calls action at its end; a running one restarts and forgets its
  // earlier callback.
  void Show(std::function<void()> action);
  int StepsLeft() const { return num; }
  void update() override;

 private:
  std::function<void()> action;
  float t = 0;
  int num = 4;
};

class PauseViewPresenter : public engine::Component {
 public:
  static PauseViewPresenter* Instance;
  // Whether first-time tips and the first-run reminder show. A race nobody watches (a
  // reported run from the command line) turns them off: they would wait for a button.
  static inline bool showTips = true;
  engine::Object* UIGameObject = nullptr;
  PauseAni* pauseAni = nullptr;

  void Pause();
  void Resume();
  void ShowPanel();
  void HidePanel();
  void SetDefController();
  void CreateFristTs(TStype ts);
  void CreateReminder();
  void LoadScene(bool b);

  // Tips and the first-run reminder shown and waiting for their button (newest last).
  std::vector<TStype> openTips;
  bool reminderOpen = false;
  // Closes the oldest open tip (its OK button): countdown, then Resume.
  void CloseTip();
  void CloseReminder();

  void awake() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;
};

}  // namespace game
