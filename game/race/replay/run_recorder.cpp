#include "game/race/replay/run_recorder.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/autopilot/demo_profile.h"
#include "game/race/game_controller.h"
#include "game/race/game_play.h"
#include "game/race/line_car_control.h"
#include "game/race/over_args.h"
#include "game/race/replay/replay_shelf.h"
#include "game/race/replay/run_playback.h"

namespace game {

TapeRecord tapeRecord(const OverArgs& r) {
  TapeRecord t;
  t.score = r.score;
  t.distance = r.distance;
  t.miss = r.miss;
  t.highSpeedTime = r.highSpeedTime;
  t.errorRoadTime = r.errorRoadTime;
  t.timeOver = r.timeOver;
  t.showRate = r.showRate;
  t.showCar3 = r.showCar3;
  t.showCar7 = r.showCar7;
  return t;
}

RunRecorder::~RunRecorder() {
  if (current == this) current = nullptr;
}

bool RunRecorder::IsRaceScene(const std::string& name) { return name.rfind("Play", 0) == 0 && name.size() > 4; }

uint64_t RunRecorder::Step() const { return world_.clock().fixedSteps - base_; }

void RunRecorder::Stop() {
  tape_.reset();
  if (current == this) current = nullptr;
}

void RunRecorder::sceneChanged(engine::World& world) {
  Stop();
  // A race nobody plays (the title's demo) is not the player's run.
  if (!IsRaceScene(world.activeScene()) || RunPlayback::current || DemoProfile::IsOpen()) return;
  tape_ = std::make_unique<RunTape>();
  // Where the random numbers stand as the race is built: its traffic follows from them. (A
  // replay skips the draws to get there; after very many, the race starts on a fresh seed.)
  if (engine::Random::state().draws > RunSetup::kMostDraws)
    engine::Random::seed(static_cast<uint64_t>(engine::Random::range(0, INT32_MAX)) << 32 |
                         static_cast<uint32_t>(engine::Random::range(0, INT32_MAX)));
  const engine::Random::State random = engine::Random::state();
  tape_->setup.seed = random.seed;
  tape_->setup.draws = random.draws;
  base_ = world.clock().fixedSteps;
  viewTaken_ = started_ = false;
  TakeSetup();
  current = this;
}

void RunRecorder::TakeSetup() {
  RunSetup& s = tape_->setup;
  if (MapManager* maps = MapManager::Instance; maps && maps->currentMap) {
    s.map = maps->currentMap->Id();
    s.mode = static_cast<int>(maps->currentMap->type);
  }
  CarManager* cars = CarManager::Instance;
  if (cars && cars->currentCar) {
    const Car& car = *cars->currentCar;
    s.car = car.id;
    s.levels = {car.SpeedLevel(), car.AccLevel(), car.BrakeLevel(), car.FuelLevel()};
    s.figures = {car.CurrentMaxSpeed(), car.CurrentAcc(), car.CurrentBrake(), car.CurrentFuel()};
    const engine::Vec4& paint = car.Color();
    s.paint = {paint.r, paint.g, paint.b, paint.a};
  }
  if (cars && cars->cars.size() > 7) {
    s.car3Locked = cars->cars[3]->Locked();
    s.car7Locked = cars->cars[7]->Locked();
  }
  if (GameMgr* mgr = GameMgr::Instance) {
    s.lastGameTime = mgr->lastGameTime;
    s.showOverRateNum = mgr->showOverRateNum;
  }
  if (PlayerManager* profile = PlayerManager::Instance) s.rateShowed = profile->RateShowed();
}

void RunRecorder::beforeFixedStep(engine::World&) {
  if (!tape_) return;
  GameController* rules = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  if (!rules || !rules->lineCarControl) return;
  // The view the run set out in (the stored camera, before any change), and who drives.
  if (!viewTaken_) {
    tape_->setup.view = rules->currentCameraParentIndex;
    tape_->setup.autopilot = world_.findFirst<Autopilot>() != nullptr;
    viewTaken_ = true;
  }
  // Where the car is after the steps so far, every few steps from the run's start (a crash's
  // slide and the stop after it too, so the path keeps the run's time): the ghost's path.
  if (!rules->start && !started_) return;
  const uint64_t done = Step() - 1;  // the steps before the one under way
  if (!started_) {
    started_ = true;
    startStep_ = done;
    startZ_ = GamePlay::Instance ? GamePlay::Instance->object().position().z : 0;
  }
  GhostPath& path = tape_->path;
  if ((done - startStep_) % path.every != 0) return;
  const engine::Vec3 at = rules->lineCarControl->object().position();
  path.points.push_back({GhostPath::Quantize(at.x), GhostPath::Quantize(at.z - startZ_)});
}

void RunRecorder::Controls(const DriverSample& s) {
  if (tape_) tape_->Add(Step() - 1, s);
}

void RunRecorder::Event(TapeEvent::Kind kind, int value) {
  if (!tape_) return;
  // Between two steps: before the next (inside one, before the step after it).
  tape_->events.push_back({Step(), kind, value});
}

void RunRecorder::EndRun(RunEnd::Reason reason, const OverArgs& record, int records) {
  if (!tape_) return;
  tape_->end.reason = reason;
  tape_->end.step = Step();
  tape_->end.records = records;
  tape_->end.record = tapeRecord(record);
  std::shared_ptr<RunTape> done = std::move(tape_);
  Stop();
  ReplayShelf::Keep(*done);
  done->path = {};  // the path is for a kept best run's ghost; a replay does without it
  last_ = std::move(done);
}

}  // namespace game
