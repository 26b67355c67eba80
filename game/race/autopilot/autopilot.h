#pragma once
// The bot player. It drives the player car through exactly the controls a player has: the
// pedals, the arrow buttons, nitro and horn of the heads-up display and the driver input
// behind them. It never moves the car itself, and it only touches the controls while they
// are on screen. It also reads and closes the first-time tips and the first-run reminder
// (after the moment a player takes to read them), and after a crash it can take the
// game-over screen's choices: continue through the rewarded video, or decline and restart.
//
// It lives on an object of its own, which may outlast the race scene: each race it finds
// (a restart, another map) it takes over afresh. With the same seed and the same game, a run
// is the same every time.
#include <cstdint>
#include <memory>
#include <random>

#include "engine/core/component.h"
#include "game/race/autopilot/autopilot_brain.h"

namespace game {

class GameController;
class InputSystem;

class Autopilot : public engine::Component {
 public:
  // What it does at the game-over screen.
  enum class AfterCrash {
    Wait,      // nothing: the screens are left to the player or to whoever runs the bot
    Continue,  // continue every crash (the rewarded video), restart when the clock ran out
    Restart,   // decline the continue and restart
    Mixed,     // continue about half the crashes, at most twice a run, else restart
  };

  uint64_t seed = 1;
  AfterCrash afterCrash = AfterCrash::Wait;
  AutopilotBrain::Style style;
  float readingSeconds = 1.2f;  // real seconds it looks at a prompt before pressing OK

  // Counts over the bot's life (all runs it drove).
  int crashes() const { return crashes_; }
  int continues() const { return continues_; }
  int restarts() const { return restarts_; }
  int promptsClosed() const { return prompts_; }
  // The brain of the run under way (null before the first).
  const AutopilotBrain* brain() const { return brain_.get(); }
  // The last decision it acted on.
  const Decision& lastDecision() const { return last_; }

  void update() override;
  void onDisable() override;

 private:
  bool TakeOver(GameController* rules);
  bool Driving(const GameController& rules) const;
  void Drive(GameController& rules, InputSystem& input);
  void Steer(InputSystem& input, float targetX, float x, float vx);
  void SetArrow(InputSystem& input, bool left, bool right);
  void SetPedals(InputSystem& input, bool throttle, bool brake);
  void SetNitro(GameController& rules, bool on);
  void Honk(GameController& rules);
  void Measure(const GameController& rules);
  void ClosePrompts();
  void HandleGameOver();
  void LetGo();
  bool Waited(double& since, double seconds);
  float Uniform() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

  std::unique_ptr<AutopilotBrain> brain_;
  std::mt19937_64 rng_;
  GameController* rules_ = nullptr;
  uint64_t race_ = 0;  // the race scene's driver input, by object id
  uint64_t runs_ = 0;
  Decision last_;
  bool throttle_ = false, brake_ = false, nitro_ = false, left_ = false, right_ = false;
  double hornAgainAt_ = -1;

  // The car's motion, measured from its positions over game time.
  double sampleTime_ = -1;
  float sampleX_ = 0, sampleZ_ = 0;
  float vx_ = 0, vz_ = 0;
  float worldPerModel_ = 1;

  double promptSince_ = -1;
  double crashBoxSince_ = -1, resultsSince_ = -1;
  bool continuing_ = false;  // continue pressed for the crash box on screen
  bool restarting_ = false;  // restart pressed for the results on screen
  bool wasOver_ = false;     // the run had ended by a crash at the last frame
  int shownCrashes_ = 0;
  int continuesThisRun_ = 0;
  int crashes_ = 0, continues_ = 0, restarts_ = 0, prompts_ = 0;
};

}  // namespace game
