#pragma once
// Plays a tape back into the race: a system of the world for as long as it lives. As the race
// scene is built it puts the random numbers where the run's stood; each physics step the
// driver input takes the step's controls from it (the live controls and keys are left alone),
// and before each step it does what the player did before that step (nitro, horn, the driving
// view, a continue, the end of a countdown), through the same controls of the rules the player
// had. It is the race's game-over screen too (RaceOver): a crash plays on for its two seconds,
// the game freezes on it, then the run goes on where the player continued it, or ends. Nothing
// of it credits, reports or stores anything.
//
// Countdowns take no time in a replay: the game is frozen through them, and the run goes on
// where the tape says its countdown ended. It notes where the race leaves the tape (a step
// with no controls, a record that differs from the run's): that replay is not the run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "game/race/crash_play_on.h"
#include "game/race/over_args.h"
#include "game/race/race_view.h"
#include "game/race/replay/run_tape.h"

namespace game {

class GameController;

class RunPlayback : public engine::WorldSystem, public RaceOver {
 public:
  // The replay under way (null when none).
  static inline RunPlayback* current = nullptr;

  // Joins the world's systems and becomes the replay under way; the race scene loaded next
  // plays the tape.
  RunPlayback(engine::World& world, std::shared_ptr<const RunTape> tape);
  ~RunPlayback() override;
  RunPlayback(const RunPlayback&) = delete;
  RunPlayback& operator=(const RunPlayback&) = delete;

  const RunTape& Tape() const { return *tape_; }
  const std::shared_ptr<const RunTape>& SharedTape() const { return tape_; }

  void sceneChanged(engine::World& world) override;
  void beginFrame(engine::World& world) override;
  void beforeFixedStep(engine::World& world) override;

  // For the driver input: the controls of the step under way.
  DriverSample Controls();
  // For the rules: a countdown's `then`, run where the run's countdown ended.
  void Countdown(std::function<void()> then);

  // Physics steps into the race, and the run's length in steps.
  uint64_t Step() const;
  uint64_t Length() const { return tape_->end.step; }
  // The run is over (as the tape's was): the last crash played on, or its time ran out.
  bool Ended() const { return ended_; }
  // The crash on hand has played on (the run's game-over screen would have credited it).
  bool CrashPlayedOn() const { return playedOn_; }
  // Where the race left the tape; empty while it keeps to it.
  const std::string& Divergence() const { return divergence_; }
  // The steps stop (the playback rate goes to 0) once `steps` steps into the race are run.
  void HoldAt(uint64_t steps) { holdAt_ = steps; }
  // A hold was reached since the last call (and is cleared).
  bool TakeHold();

  // RaceOver: the replay's own end of a run.
  void ShowPanel(const OverArgs& oa) override;
  void CloseForContinue() override;
  int TimesShown() const override { return shown_; }
  const OverArgs* Shown() const override { return last_ ? &*last_ : nullptr; }
  bool CrashBoxShown() const override { return atCrash_; }
  bool ResultsShown() const override { return ended_; }
  engine::Object* PopUp() const override { return nullptr; }
  engine::Button* ChoiceButton(Choice) const override { return nullptr; }

 private:
  void ApplyDue(uint64_t stepsDone);
  void Apply(const TapeEvent& e, GameController& rules);
  void PlayedOn(uint64_t stepsDone);
  void Diverge(const std::string& why);

  engine::World& world_;
  std::shared_ptr<const RunTape> tape_;
  bool racing_ = false;  // the scene is the tape's race
  uint64_t base_ = 0;
  size_t nextSample_ = 0;
  size_t nextEvent_ = 0;
  DriverSample lastSample_;
  std::function<void()> pending_;  // a countdown's end, waiting for its place on the tape
  CrashPlayOn playOn_;
  bool crashing_ = false;  // a crash playing on
  bool playedOn_ = false;
  bool atCrash_ = false;  // frozen on a crash the tape continues
  bool ended_ = false;
  int shown_ = 0;
  std::optional<OverArgs> last_;
  std::optional<uint64_t> holdAt_;
  bool held_ = false;
  std::string divergence_;
};

}  // namespace game
