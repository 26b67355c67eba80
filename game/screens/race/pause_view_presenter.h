#pragma once
// How a run stops and starts again. PauseViewPresenter is the race's pause screen (a main page
// with the run so far, resume, restart and quit; a settings page with the camera and control
// choices, mirrors and sound) and also the service that freezes and unfreezes the game for
// everybody: the pause button, the start and resume countdowns, first-time tips and the loss
// of focus all go through Pause() and Resume().
//
// PauseAni is the four-step countdown (3, 2, 1, GO: half a second each, in real time) that
// precedes every start, every resume, every continue and the closing of every tip. FristTs is
// on each first-time tip, FristReminder on the two-page reminder of the very first run.
//
// Keys on the pause screen: Escape (the back key, the pad's B), P or the pad's Start resumes
// from the main page and goes back from the settings page. A tip or the reminder on screen takes
// the keys first.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/prefab.h"
#include "engine/core/weak.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/race/race_view.h"
#include "game/ui/panel_base.h"

namespace game {

class PauseAni : public engine::Component {
 public:
  engine::Image* img = nullptr;  // shows the current step's picture
  // Where the countdown stands, clear of the road ahead whatever the view: `spot` (the
  // countdown's holder) goes to `cockpitSpot` in the cockpit view (over the dashboard) and to
  // `outsideSpot` in the views from outside (the strip below the car). Null: it stays put.
  engine::RectTransform* spot = nullptr;
  engine::Vec2 cockpitSpot{0}, outsideSpot{0};
  // The step pictures (at least four): shown in the order 3, 2, 1, 0.
  std::vector<std::shared_ptr<const engine::Sprite>> daosu;

  // Starts a countdown that calls action at its end; a running one restarts and forgets its
  // earlier callback.
  void Show(std::function<void()> action);
  int StepsLeft() const { return num; }
  bool Running() const { return object().activeInHierarchy(); }
  void update() override;

 private:
  void ShowStep(int index);
  void TakeSpot();
  std::function<void()> action;
  float t = 0;
  int num = 4;
};

// On each first-time tip: its OK button closes it (countdown, then the game goes on); so do
// Enter, Space and Escape, as on every dialog.
class FristTs : public engine::Component {
 public:
  engine::Button* btnOk = nullptr;
  void start() override;
  void Close();
};

// On the first-run reminder: page one explains the controls, page two where to change them.
// Enter and Space press the page's button; Escape closes the reminder.
class FristReminder : public engine::Component {
 public:
  engine::Button* btnInputOk = nullptr;
  engine::Button* btnControlOk = nullptr;
  engine::Image* imgReminderInput = nullptr;
  engine::Image* imgReminderControl = nullptr;
  void awake() override;
  void start() override;
  void ShowPage2();
  bool OnPage2() const;
  void Close();
};

class PauseViewPresenter : public PanelBase<PauseViewPresenter>, public RacePause {
 public:
  // Whether first-time tips and the first-run reminder show. A race nobody watches (a
  // reported run from the command line) turns them off: they would wait for a button.
  static inline bool showTips = true;

  PauseAni* pauseAni = nullptr;
  engine::Button* btnResume = nullptr;
  engine::Button* btnQuit = nullptr;
  engine::Button* btnShowSet = nullptr;
  engine::Button* btnRestart = nullptr;
  engine::Button* btnMirrors = nullptr;
  engine::Button* btnSound = nullptr;
  engine::Button* btnCloseSet = nullptr;
  engine::Text* txtScore = nullptr;
  engine::Text* txtDistance = nullptr;
  engine::Text* txtMiss = nullptr;
  engine::Text* txtHightSpeed = nullptr;
  engine::Image* imgSet = nullptr;    // the settings page
  engine::Image* imgPause = nullptr;  // the main page
  engine::Image* imgonmirrors = nullptr;
  engine::Image* imgoffmirrors = nullptr;
  engine::Image* imgonsound = nullptr;
  engine::Image* imgoffsound = nullptr;
  engine::Dropdown* dropCamera = nullptr;   // camera view 0..3
  engine::Dropdown* dropControl = nullptr;  // 0 tilt, 1 buttons, 2 steering wheel
  // Templates: the reminder (with FristReminder) and one tip per TStype (with FristTs).
  engine::Prefab Reminder;
  engine::Prefab tsHighSpeed, tsOverTake, tsOverTakeCombo, tsErrorRoad;

  // Freeze: the controls hide, the time scale goes to 0 and every sound stops but the clicks
  // and the music (which plays on under the pause screen, as in any game).
  void Pause() override;
  // The player's engine, silenced by Pause, runs again: the countdowns are heard over it.
  void WakeEngine();
  // Unfreeze: the controls show, the time scale goes back to 1, sounds come back (the looping
  // ones that were playing start again) and the pause screen closes.
  void Resume() override;
  void ShowPanel();
  // Closes the pause screen and runs the countdown, then Resume.
  void HidePanel();
  void UpdatePauseInfo(int score, float dis, int miss, float high);
  // Applies the stored control type: 0 tilt, 1 buttons, 2 wheel; other values change nothing.
  void SetDefController() override;
  void SetMirrorsAndSound();
  void UpdateMirrors(bool b);
  void UpdateSound(bool muted);
  void CreateFristTs(TStype ts) override;
  void CreateReminder() override;
  // The countdown (pauseAni), or `then` at once without one.
  void RunCountdown(std::function<void()> then) override;
  // The OK of a first-time tip on screen, else the reminder's page button on screen.
  engine::Button* OpenPromptButton() const override;
  // Time scale 1 and a scene: the garage (true) or this race again (false).
  void LoadScene(bool b);

  bool PageShown() const { return IsShown(); }

  // The race reaches this screen as its RacePause while it exists.
  void awake() override;
  void onDestroy() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

 private:
  engine::Object* CopyOver(const engine::Prefab& prefab);
  // Enter, Space or Escape on an open tip or reminder page; true when one took the key.
  bool AnswerPromptKeys();
  void EnableAllAudio();
  std::vector<engine::Weak<engine::AudioSource>> loopsToRestart;
  uint64_t shownFrame = 0;
};

}  // namespace game
