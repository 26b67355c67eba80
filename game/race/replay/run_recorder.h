#pragma once
// Records every run as it is played. A system of the world (RunRecorder::Of): as a race
// scene is built it starts a tape with where the random numbers stand (the seed and the draws
// since it: the race's traffic follows from them) and what the run is; each physics step
// the driver input hands it the step's controls, and the race rules what else the player did
// (nitro, horn, a camera view, a continue, a countdown's end); when the run ends it finishes
// the tape and keeps it on the replay shelf. The car's path goes on the tape too, for the
// ghost of a best run.
//
// Nothing is recorded while a replay plays (RunPlayback) or a throwaway profile is open (the
// title's demo race): neither is the player's run.
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "game/race/replay/run_tape.h"

namespace game {

class OverArgs;

// The tape's form of an end-of-run record.
TapeRecord tapeRecord(const OverArgs& record);

class RunRecorder : public engine::WorldSystem {
 public:
  // The recorder of the run under way (null between runs and while a replay plays).
  static inline RunRecorder* current = nullptr;

  // The world's recorder, made on first use (before the first race scene is built).
  static RunRecorder& Of(engine::World& world) { return world.system<RunRecorder>(); }
  explicit RunRecorder(engine::World& world) : world_(world) {}
  ~RunRecorder() override;

  // A scene named "Play..." is a race.
  static bool IsRaceScene(const std::string& name);

  void sceneChanged(engine::World& world) override;
  void beforeFixedStep(engine::World& world) override;

  // From the driver input, each step: the controls of the step under way.
  void Controls(const DriverSample& s);
  // From the rules: something the player did (between two steps).
  void Event(TapeEvent::Kind kind, int value = 0);
  // The run is over: `records` records were handed over, `record` the last. The tape is kept
  // (LastTape) and put on the replay shelf. Later calls for the same run change nothing.
  void EndRun(RunEnd::Reason reason, const OverArgs& record, int records);

  // The tape of the run under way (null when none is recorded).
  const RunTape* Tape() const { return tape_.get(); }
  // The last run that ended (for the results screen's replay).
  const std::shared_ptr<const RunTape>& LastTape() const { return last_; }
  // Physics steps since the race scene was built.
  uint64_t Step() const;

 private:
  void Stop();
  void TakeSetup();
  void TakeStart();

  engine::World& world_;
  std::unique_ptr<RunTape> tape_;
  std::shared_ptr<const RunTape> last_;
  uint64_t base_ = 0;
  bool viewTaken_ = false;
  // The run's start (its first countdown's end), from which the ghost path counts its steps.
  bool started_ = false;
  uint64_t startStep_ = 0;
  float startZ_ = 0;
};

}  // namespace game
