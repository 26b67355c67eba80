#pragma once
// What the race shows and asks of its screens, without knowing them. Four parts, one per
// screen: the heads-up read-outs the rules push values into, the driving controls (which the
// keyboard and the bot press as a player would), the pause service (freeze, unfreeze, the
// countdown, first-time tips) and the game-over screen. The race screens implement them and
// each is `current` while its screen exists; a scene without that screen has none, and the
// race then goes on without showing or asking anything.
#include <functional>
#include <string>

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace game {

class OverArgs;

// The first-time tips the rules ask for.
enum class TStype { HighSpeed = 0, OverTake = 1, OverTakeCombo = 2, ErrorRoad = 3 };

// The read-outs over the cockpit.
class RaceHud {
 public:
  static inline RaceHud* current = nullptr;

  virtual void ShowPanel() = 0;
  // Speed in km/h; the dial's top speed (nitro included); whether the view is the cockpit's.
  virtual void UpdateCurrentSpeed(float speed) = 0;
  virtual void SetDialTop(float kmh) = 0;
  virtual void SetCockpitView(bool cockpit) = 0;
  virtual void SetGearText(const std::string& gear) = 0;
  virtual void UpdateScore(int score) = 0;
  virtual void UpdateDistance(float distance) = 0;
  // The current high-speed stretch in seconds, and its badge.
  virtual void UpdateHighSpeed(float f) = 0;
  virtual void ShowOrHideHighSpeed(bool b) = 0;
  // Seconds on the wrong side; 0 hides the badge.
  virtual void UpdateErrorRoad(float errorRoadTime) = 0;
  // The overtake combo: its badge and count, the ring's fill, an overtake's floating points.
  virtual void ShowOrHideOverTake(bool isShow, int combo) = 0;
  virtual void UpdateComboTime(float f) = 0;
  virtual void ShowOverTakeScore(bool isRight, const std::string& str) = 0;
  // The timed mode: its clock, the clock's seconds and the add-time strip.
  virtual void ShowClock(bool shown) = 0;
  virtual void SetTimeText(const std::string& seconds) = 0;
  virtual void SetAddTimeStrip(bool running) = 0;

 protected:
  ~RaceHud() = default;
};

// The driving controls on screen and the nitro fuel bar.
class RaceControls {
 public:
  static inline RaceControls* current = nullptr;

  // The controls are on screen (they hide while the game is frozen).
  virtual bool Shown() const = 0;
  // The fuel bar: the tank it measures and the seconds of fuel left, both in seconds of burn.
  virtual void SetFuelCapacity(float seconds) = 0;
  virtual void UpdateImgFull(float f) = 0;
  // A hold button's press (true) or release (false), by its name ("btnSteerLeft",
  // "btnThrottleA", "btnFull", ...), and the three click buttons.
  virtual void OnHold(const std::string& buttonName, bool state) = 0;
  virtual void OnHorn() = 0;
  virtual void OnCamera() = 0;
  virtual void OnPause() = 0;
  // The view is the cockpit's (true) or one from outside, where the car itself is in the
  // picture and the controls keep clear of where it drives.
  virtual void SetCockpitView(bool cockpit) = 0;

 protected:
  ~RaceControls() = default;
};

// The service that freezes and unfreezes the game for everybody.
class RacePause {
 public:
  static inline RacePause* current = nullptr;

  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The countdown that precedes every start, resume and continue; `then` runs at its end (at
  // once when the screen has no countdown).
  virtual void RunCountdown(std::function<void()> then) = 0;
  // Applies the stored control type to the driver input.
  virtual void SetDefController() = 0;
  virtual void CreateFristTs(TStype ts) = 0;
  virtual void CreateReminder() = 0;
  // For the bot: the button that closes the tip or reminder page on screen (null when none).
  virtual engine::Button* OpenPromptButton() const = 0;

 protected:
  ~RacePause() = default;
};

// The game-over screen.
class RaceOver {
 public:
  static inline RaceOver* current = nullptr;

  // The choices it offers: decline the continue, continue through a video, restart, garage.
  enum class Choice { Decline, Continue, Restart, Garage };

  // At a crash (or when the timed mode's clock runs out): the end-of-run record.
  virtual void ShowPanel(const OverArgs& oa) = 0;
  // The run goes on: the screen closes and stops.
  virtual void CloseForContinue() = 0;

  // For the bot: the records handed over so far and the last, which box is on screen, the
  // pop-up copied with the results, and the buttons of the choices (null when missing).
  virtual int TimesShown() const = 0;
  virtual const OverArgs* Shown() const = 0;
  virtual bool CrashBoxShown() const = 0;
  virtual bool ResultsShown() const = 0;
  virtual engine::Object* PopUp() const = 0;
  virtual engine::Button* ChoiceButton(Choice choice) const = 0;

 protected:
  ~RaceOver() = default;
};

}  // namespace game
