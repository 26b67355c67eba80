#include "game/race/replay/run_playback.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"
#include "game/race/replay/run_recorder.h"

namespace game {

namespace {
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
}  // namespace

RunPlayback::RunPlayback(engine::World& world, std::shared_ptr<const RunTape> tape)
    : world_(world), tape_(std::move(tape)) {
  world_.addSystem(this);
  current = this;
}

RunPlayback::~RunPlayback() {
  world_.removeSystem(this);
  if (RaceOver::current == this) RaceOver::current = nullptr;
  if (current == this) current = nullptr;
}

uint64_t RunPlayback::Step() const { return world_.clock().fixedSteps - base_; }

void RunPlayback::sceneChanged(engine::World& world) {
  if (RaceOver::current == this) RaceOver::current = nullptr;
  racing_ = RunRecorder::IsRaceScene(world.activeScene());
  // From the first step again, on the run's own random numbers.
  base_ = world.clock().fixedSteps;
  nextSample_ = nextEvent_ = 0;
  lastSample_ = {};
  pending_ = nullptr;
  crashing_ = playedOn_ = atCrash_ = ended_ = held_ = false;
  shown_ = 0;
  last_.reset();
  // (A hold asked for stands: a seek back reloads the race, then runs it to the hold.)
  divergence_.clear();
  if (racing_) engine::Random::restore({tape_->setup.seed, tape_->setup.draws});
}

void RunPlayback::beginFrame(engine::World&) {
  if (!racing_) return;
  // The race's screens made their game-over screen the race's; a replay's is this.
  RaceOver::current = this;
  ApplyDue(Step());
}

void RunPlayback::beforeFixedStep(engine::World&) {
  if (!racing_) return;
  const uint64_t done = Step() - 1;  // the steps before the one under way
  ApplyDue(done);
  if (crashing_ && playOn_.Over()) PlayedOn(done + 1);
  if (holdAt_ && done + 1 >= *holdAt_) {
    holdAt_.reset();
    held_ = true;
    engine::Time::setPlaybackRate(0);
  }
  if (tape_->end.reason == RunEnd::Reason::Time && done + 1 >= tape_->end.step && !ended_) {
    // The run was cut off here (a report's time limit): so is its replay.
    ended_ = true;
    engine::Time::setPlaybackRate(0);
  }
}

bool RunPlayback::TakeHold() {
  const bool held = held_;
  held_ = false;
  return held;
}

DriverSample RunPlayback::Controls() {
  const uint64_t step = Step() - 1;
  const auto& runs = tape_->samples;
  while (nextSample_ < runs.size() && runs[nextSample_].first + runs[nextSample_].count <= step) ++nextSample_;
  if (nextSample_ < runs.size() && runs[nextSample_].first <= step) return lastSample_ = runs[nextSample_].sample;
  Diverge("the race asked for controls the run never had (step " + std::to_string(step) + ")");
  return lastSample_;
}

void RunPlayback::Countdown(std::function<void()> then) {
  if (pending_) Diverge("a countdown began before the last one ended");
  pending_ = std::move(then);
}

void RunPlayback::ApplyDue(uint64_t stepsDone) {
  const auto& events = tape_->events;
  while (nextEvent_ < events.size() && events[nextEvent_].step <= stepsDone) {
    const TapeEvent& e = events[nextEvent_];
    // A continue waits for its crash to have played on (the crash box it was pressed on).
    if (e.kind == TapeEvent::Kind::Continue && crashing_) return;
    ++nextEvent_;
    if (GameController* r = rules()) Apply(e, *r);
  }
}

void RunPlayback::Apply(const TapeEvent& e, GameController& r) {
  switch (e.kind) {
    case TapeEvent::Kind::Nitro:
      r.useFull = e.value != 0;
      r.CarFull(e.value != 0);
      break;
    case TapeEvent::Kind::Horn: r.CarHorn(); break;
    case TapeEvent::Kind::View: r.SetDrivingView(e.value); break;
    case TapeEvent::Kind::Continue:
      if (!atCrash_) {
        Diverge("the run went on from a crash the replay did not have (step " + std::to_string(e.step) + ")");
        break;
      }
      atCrash_ = false;
      r.GetLife();
      break;
    case TapeEvent::Kind::Go:
      if (!pending_) {
        Diverge("a countdown ended that the replay never began (step " + std::to_string(e.step) + ")");
        break;
      }
      {
        auto then = std::move(pending_);
        pending_ = nullptr;
        then();
      }
      break;
  }
}

void RunPlayback::ShowPanel(const OverArgs& oa) {
  last_ = oa;
  ++shown_;
  crashing_ = true;
  playedOn_ = atCrash_ = false;
  playOn_.Begin();
}

void RunPlayback::CloseForContinue() { atCrash_ = false; }

void RunPlayback::PlayedOn(uint64_t stepsDone) {
  // The game freezes on the crash, as the run's did; then the run goes on where the player
  // continued it (the tape's next event), or ends.
  crashing_ = false;
  playedOn_ = true;
  engine::Time::setScale(0);
  const auto& events = tape_->events;
  const bool goesOn = nextEvent_ < events.size() && events[nextEvent_].kind == TapeEvent::Kind::Continue;
  if (goesOn) {
    atCrash_ = true;
    if (events[nextEvent_].step != stepsDone)
      Diverge("the run went on from its crash at another step (" + std::to_string(events[nextEvent_].step) + ")");
    return;
  }
  ended_ = true;
  if (shown_ != tape_->end.records || stepsDone != tape_->end.step)
    Diverge("the replay ended at step " + std::to_string(stepsDone) + " after " + std::to_string(shown_) +
            " records; the run at step " + std::to_string(tape_->end.step) + " after " +
            std::to_string(tape_->end.records));
  else if (!last_ || !(tapeRecord(*last_) == tape_->end.record))
    Diverge("the replay's end-of-run record is not the run's");
}

void RunPlayback::Diverge(const std::string& why) {
  if (divergence_.empty()) divergence_ = why;
}

}  // namespace game
