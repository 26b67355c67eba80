/*
 * Runs the rules of one race from set-up to game over. InitPlayer readies the car, the cameras and
 * the screens, then beginRun holds everything behind a countdown and marks the step the run starts
 * from. GameUpdate then adds up score, distance, clock and nitro on each call, while
 * ChangeCameraPosition eases the camera toward targets that GameUpdate has set. A crash or an
 * expired clock stores the score, builds the record in overArgs_ and shows the game-over screen.
 * GetLife goes back through the same countdown with the score and totals kept.
 */
#include "game/race/game_controller.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/game_play.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"
#include "game/race/race_view.h"
#include "game/race/replay/run_playback.h"
#include "game/race/replay/run_recorder.h"
#include "game/race/road_triggers.h"
#include "game/race/skidmarks.h"
#include "game/race/start_camera_ani.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/spawn_parent.h"

namespace game {

namespace {
// These look up the current screen on each call and may give null, so callers test the result: the
// rules also run with no screens present.
RaceHud* info() { return RaceHud::current; }
RaceControls* controls() { return RaceControls::current; }
RacePause* pauseScreen() { return RacePause::current; }
PlayerManager* profile() { return PlayerManager::Instance; }
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
void tip(TStype t) {
  if (pauseScreen()) pauseScreen()->CreateFristTs(t);
}
// The race's own track, under the engine; and how far it drops while a crash plays out.
constexpr const char* kRaceMusic = "BGM1";
constexpr float kRaceMusicVolume = 0.42f;
constexpr float kCrashMusicVolume = 0.15f;
}  // namespace

float GameController::dt() const { return engine::Time::delta(); }

ModeType GameController::mode() const {
  auto* maps = MapManager::Instance;
  return maps && maps->currentMap ? maps->currentMap->type : ModeType::One;
}

float GameController::runSeconds() const {
  // GetLife moves startStep_ forward as well, so a continued run counts from zero again. With
  // steps of 0.02 s, 4000 steps since the start make 80 seconds.
  return static_cast<float>(engine::Time::fixedSteps() - startStep_) * engine::Time::fixedDelta();
}

// ---------------------------------------------------------------- set-up and start

void GameController::InitPlayer() {
  LineCarControl* car = lineCarControl;
  Car* current = CarManager::Instance ? CarManager::Instance->currentCar : nullptr;
  // With no current car the figures already on the car object stay in force.
  if (current) {
    car->MaxSpeed = current->CurrentMaxSpeed();
    car->Brake = current->CurrentBrake();
    car->Acc = current->CurrentAcc();
    car->Fuel = current->CurrentFuel();
  }
  // The starting fuel is also the ceiling of the refill in GameUpdate, so this has to come after
  // the car's figures are copied.
  full = car->Fuel;
  car->acc = car->Acc;

  if (auto* set = SetManager::Instance) {
    set->mirrorList.clear();
    if (car->backCamera) set->mirrorList.push_back(car->backCamera);
    set->SetUseMirrors(set->UseMirrors());
  }

  GamePlay* gp = GamePlay::Instance;
  // The order is the view index used everywhere else. Slot 2 hangs on GamePlay and is null without
  // it, which is why the stored view is checked against the slot as well as the range.
  cameraParent = {car->cameraFollow1, car->cameraFollow2, gp ? gp->CameraFollow3 : nullptr, car->cameraFollow3};
  int view = 0;
  if (!car->isMoto && SetManager::Instance) view = SetManager::Instance->CameraType();
  // A stored view outside the list falls back to the first.
  if (view < 0 || view > 3 || !cameraParent[static_cast<size_t>(view)]) view = 0;
  currentCameraParentIndex = view;
  shownCamera_ = view;
  tran = cameraParent[static_cast<size_t>(view)];
  car->SetCarConfig(view);
  if (gp) follow3 = gp->follow;

  if (controls()) {
    controls()->SetFuelCapacity(full);
    controls()->UpdateImgFull(car->Fuel);
    controls()->SetCockpitView(view == 0);
  }
  if (pauseScreen()) pauseScreen()->SetDefController();

  if (info()) {
    bool timed = mode() == ModeType::Timer;
    info()->ShowClock(timed);
    if (timed) info()->SetAddTimeStrip(false);
    info()->SetDialTop(car->MaxSpeed + 20);  // room for the nitro
    info()->SetCockpitView(view == 0);
  }

  if (car->rigi) car->rigi->setKinematic(false);
  if (car->colliders) car->colliders->setTrigger(false);
  car->useFull = false;

  // With an opening flight the run is not started here; StartGame has to be called once the flight
  // is done.
  if (car->startCameraAni) {
    car->startCameraAni->StartAni(view);
  } else {
    StartGame();  // a template without an opening flight starts at once
  }
  if (InputSystem::Instance) InputSystem::Instance->lineCarControl = car;
  // Only x and y of this place are used later: GameUpdate moves the spawner along z with the car
  // and holds it at this x and y, however the car changes lanes.
  spawnParentTemp = car->object().position();
  if (gp && gp->TirggerScoreCar) {
    gp->TirggerScoreCar->setParent(&car->object(), false);
    gp->TirggerScoreCar->setLocalPosition(engine::Vec3(0, 1, 0));
  }
}

void GameController::beginRun(bool continued) {
  // The race is paused first and resumed only inside the callback, so nothing drives or spawns
  // during the countdown. The callback holds a plain pointer to this controller, which must still
  // exist when the countdown ends.
  if (pauseScreen()) pauseScreen()->Pause();
  auto afterCountdown = [this, continued] {
    // The race's music comes in with the GO (a continued run keeps the track it had).
    if (SoundManager* sound = SoundManager::Instance) {
      if (!continued) sound->PlayBGM(kRaceMusic);
      sound->BGMVolume(kRaceMusicVolume);
    }
    start = true;
    // Taken at the end of the countdown, so steps counted before it never add to runSeconds.
    startStep_ = engine::Time::fixedSteps();
    if (spawnParent) spawnParent->setEnabled(true);
    if (pauseScreen()) pauseScreen()->Resume();
    if (continued && info()) info()->ShowPanel();
  };
  RacePause* pause = pauseScreen();
  // Without a pause screen there is no countdown to show and the run starts within this call.
  if (!pause) {
    afterCountdown();
  } else if (RunPlayback* replay = RunPlayback::current) {
    // Time stands still through a countdown: a replay goes on where the run's countdown ended.
    replay->Countdown(afterCountdown);
  } else {
    pause->RunCountdown([afterCountdown] {
      // The event goes on the tape before the run starts, so it stands ahead of anything the start
      // itself may record.
      if (RunRecorder* recorder = RunRecorder::current) recorder->Event(TapeEvent::Kind::Go);
      afterCountdown();
    });
  }
}

void GameController::StartGame() { beginRun(false); }

void GameController::ReturnCrashedCar() {
  engine::Object* obj = crashedCar_.get();
  // Cleared before any test, so a second call finds nothing and cannot hand the same car back
  // twice.
  crashedCar_ = nullptr;
  if (!obj || !PoolW::Instance) return;
  // Only the life that was hit: recycled meanwhile and out again, it is another car now.
  CarAI* ai = obj->get<CarAI>();
  if (ai && ai->life() == crashedCarLife_) PoolW::Instance->HideAICar(obj);
}

int GameController::ClearTheWayAhead(float seconds) {
  PoolW* pool = PoolW::Instance;
  if (!pool || !lineCarControl) return 0;
  const engine::Vec3 me = lineCarControl->object().position();
  const float mySpeed = lineCarControl->speed;  // m/s along the road
  // In the car's way: in its lane (closer sideways than a car's width and a half), ahead of
  // its nose or alongside; reached when the gap closes at the two speeds along the road.
  constexpr float kSameLane = 2.4f, kCarLength = 4.6f;
  std::vector<engine::Object*> inTheWay;
  for (CarAI* ai : pool->caraiActive) {
    if (!ai || !ai->object().activeInHierarchy()) continue;
    const engine::Vec3 at = ai->object().position();
    if (std::abs(at.x - me.x) > kSameLane || at.z - me.z < -1.0f) continue;  // another lane, or behind
    const float gap = at.z - me.z - kCarLength;
    // A car turned more than 90 degrees from the road's direction comes toward the player, so its
    // speed counts as negative and the two speeds add up: 30 against 20 m/s closes at 50.
    const float along = std::abs(ai->getCarInitAngle) > 90 ? -ai->speed : ai->speed;
    const float closing = mySpeed - along;
    // Cars alongside or within a car's length go whatever their speed. Otherwise the gap must
    // close in time: at 30 m/s behind a car doing 20 and 25 m ahead, the gap is 20.4 m and three
    // seconds close 30 m, so it goes. At 40 m ahead the gap is 35.4 m and it stays.
    if (gap <= 0 || (closing > 0 && gap < closing * seconds)) inTheWay.push_back(&ai->object());
  }
  // Hidden in a second pass, so the pool's active list is not being walked while cars are handed
  // back to it.
  for (engine::Object* car : inTheWay) pool->HideAICar(car);
  return static_cast<int>(inTheWay.size());
}

void GameController::GetLife() {
  if (RunRecorder* recorder = RunRecorder::current) recorder->Event(TapeEvent::Kind::Continue);
  // The wreck leaves before the car is revived and the countdown begins, so the player does not
  // start again against the car just hit.
  ReturnCrashedCar();
  if (lineCarControl) lineCarControl->GetLife();
  if (RaceOver* over = RaceOver::current) over->CloseForContinue();
  beginRun(true);
}

// ---------------------------------------------------------------- each physics step

void GameController::GameUpdate() {
  if (!lineCarControl) return;
  LineCarControl* car = lineCarControl;
  CheckSpeed();
  if (overtake) OvertakeTime();
  engine::Vec3 carPos = car->object().position();
  // The third view's mount keeps its own x and y and follows only along the road, 8.05 behind the
  // car, so it does not swing with lane changes.
  if (cameraParent[2]) cameraParent[2]->setPosition(engine::Vec3(follow3.x, follow3.y, carPos.z - 8.05f));
  if (spawnParent) spawnParent->object().setPosition(engine::Vec3(spawnParentTemp.x, spawnParentTemp.y, carPos.z));

  // This is the controller's own flag, separate from car->useFull, which CarFull sets. The
  // branches also choose the camera's pull-back and field of view, which ChangeCameraPosition
  // eases toward.
  if (useFull) {
    if (car->Fuel > 0) {
      car->Fuel -= dt();
      if (controls()) controls()->UpdateImgFull(car->Fuel);
      cameraTempPos.z = -2;
      camerafieldOfViewTarget = 80;
    } else {
      cameraTempPos.z = 0;
      camerafieldOfViewTarget = 60;
    }
  } else {
    cameraTempPos.z = 0;
    camerafieldOfViewTarget = 60;
    // Refills at a tenth of the rate it burns: a tank that lasts 5 seconds takes 50 to fill from
    // empty. The minimum stops it at the starting amount.
    car->Fuel = std::min(car->Fuel + 0.1f * dt(), full);
    if (controls()) controls()->UpdateImgFull(car->Fuel);
  }
  UpdateDistanceAndSomeThing();
  if (info()) info()->UpdateCurrentSpeed(car->CurrentSpeed);
}

void GameController::CheckSpeed() {
  float s = lineCarControl->CurrentSpeed;
  // The two bands exclude each other: high speed earns 50 points a second and returns, middle
  // speed earns 30. Below the high band the current stretch is reset and its display hidden, while
  // highSpeedAll keeps the total for the end record.
  if (s >= GameMgr::HighSpeed) {
    if (profile() && profile()->FristHS()) {
      profile()->FristHS(false);
      tip(TStype::HighSpeed);
    }
    highSpeedAll += dt();
    highSpeedOnce += dt();
    if (info()) {
      info()->UpdateHighSpeed(highSpeedOnce);
      info()->ShowOrHideHighSpeed(true);
    }
    score += 50 * dt();
    if (info()) info()->UpdateScore(static_cast<int>(score));
    return;
  }
  if (s >= GameMgr::MiddleSpeed) {
    score += 30 * dt();
    if (info()) info()->UpdateScore(static_cast<int>(score));
  }
  highSpeedOnce = 0;
  if (info()) info()->ShowOrHideHighSpeed(false);
}

void GameController::OverTake(bool isRight) {
  // An overtake below high speed earns nothing and neither extends nor breaks a running combo.
  if (!lineCarControl || lineCarControl->CurrentSpeed < GameMgr::HighSpeed) return;
  if (profile() && profile()->FristCC()) {
    profile()->FristCC(false);
    tip(TStype::OverTake);
  }
  play("CC");
  miss += 1;
  if (miss >= 30 && !Player::B_Undeath_Bronze()) Player::B_Undeath_Bronze(true);
  if (miss >= 50 && !Player::B_Undeath_Bronze2()) Player::B_Undeath_Bronze2(true);
  if (miss >= 80 && !Player::B_Undeath_Bronze3()) Player::B_Undeath_Bronze3(true);
  // The combo tip waits until this overtake has been scored and shown: the tip freezes the
  // race, and the frozen picture must carry the points it is about.
  const bool comboTip = overtake && profile() && profile()->FristCCombo();
  if (comboTip) profile()->FristCCombo(false);
  overtake = true;
  overtaketime = 3;
  // The count rests at 1 and is raised before the points are worked out, so a lone overtake pays
  // 200. A second within three seconds pays 300 and brings the sum to 500. Each overtake restarts
  // the three seconds.
  overtakeComboCount += 1;
  int points = overtakeComboCount * 100;
  if (overtakeComboCount == 10 && !Player::B_On_Fire_Bronze()) Player::B_On_Fire_Bronze(true);
  if (overtakeComboCount == 30 && !Player::B_On_Fire_Bronze2()) Player::B_On_Fire_Bronze2(true);
  if (overtakeComboCount == 50 && !Player::B_On_Fire_Bronze3()) Player::B_On_Fire_Bronze3(true);
  if (info()) {
    info()->ShowOrHideOverTake(true, overtakeComboCount);
    info()->ShowOverTakeScore(isRight, std::to_string(points));
  }
  score += static_cast<float>(points);
  if (info()) info()->UpdateScore(static_cast<int>(score));
  if (comboTip) tip(TStype::OverTakeCombo);
}

void GameController::OvertakeTime() {
  overtaketime -= dt();
  // Scales the three seconds to a share for the display: 3 gives 0.99 and 1.5 gives about 0.5.
  if (info()) info()->UpdateComboTime(overtaketime * 0.33f);
  if (overtaketime <= 0) {
    overtake = false;
    // Back to 1 rather than 0, matching the field's starting value, so that the next overtake
    // again counts as 2.
    overtakeComboCount = 1;
    if (info()) info()->ShowOrHideOverTake(false, 1);
  }
}

void GameController::UpdateDistanceAndSomeThing() {
  GamePlay* gp = GamePlay::Instance;
  float startZ = gp ? gp->object().position().z : 0;
  // Metres along z from the GamePlay object, or from 0 when there is none. The tiers below compare
  // metres, while the distance field holds kilometres: 5000 becomes 5.
  float d = lineCarControl->object().position().z - startZ;
  if (d > 5000 && !Player::B_Around_the_World_Bronze()) Player::B_Around_the_World_Bronze(true);
  if (d > 15000 && !Player::B_Around_the_World_Bronze2()) Player::B_Around_the_World_Bronze2(true);
  if (d > 20000 && !Player::B_Around_the_World_Bronze3()) Player::B_Around_the_World_Bronze3(true);
  distance = d * 0.001f;
  ModeType m = mode();
  if (m == ModeType::Timer) UpdateTime();
  if (m == ModeType::Two) CheckErrorRoad();
  if (info()) info()->UpdateDistance(distance);
}

void GameController::CheckErrorRoad() {
  float stretch = 0;
  // Left of x -1 counts as the wrong side on two-way maps. The total only grows, while the current
  // stretch falls back to 0 on the first update spent off that side, which also clears the
  // display.
  if (lineCarControl->object().position().x < -1) {
    if (profile() && profile()->FristErrorRoad()) {
      profile()->FristErrorRoad(false);
      tip(TStype::ErrorRoad);
    }
    onErrorRoadAllTime += dt();
    stretch = onErrorRoadOnceTime + dt();
  }
  onErrorRoadOnceTime = stretch;
  if (info()) info()->UpdateErrorRoad(stretch);
}

void GameController::UpdateTime() {
  float run = runSeconds();
  // A tier is tested only once the one before it is held, so one call grants at most one. With the
  // first held, a run of 100 seconds grants nothing, as the next needs more than 120.
  if (!Player::B_Coffee_Break_Bronze()) {
    if (run > 80) Player::B_Coffee_Break_Bronze(true);
  } else if (!Player::B_Coffee_Break_Bronze2()) {
    if (run > 120) Player::B_Coffee_Break_Bronze2(true);
  } else if (!Player::B_Coffee_Break_Bronze3()) {
    if (run > 150) Player::B_Coffee_Break_Bronze3(true);
  }
  // While addTime is set the clock gains instead of running down, five seconds for each second of
  // play: with steps of 0.02 s, timer grows by 0.1 a step and time goes up once in ten steps.
  // Subtracting 1 keeps the remainder for the next second. Nothing in this method clears addTime,
  // so its setter must end the gain.
  if (addTime) {
    timer += 5 * dt();
    if (timer >= 1) {
      timer -= 1;
      time += 1;
      if (info()) info()->SetTimeText(std::to_string(time));
    }
    return;
  }
  timer -= dt();
  if (timer <= 0) {
    timer = 1;
    time -= 1;
    if (info()) info()->SetTimeText(std::to_string(time));
    // The clock was already lowered and shown, so the screen reads 0 when the run ends.
    if (time <= 0) CarTimeOver();
  }
}

void GameController::CarTimeOver() {
  // The clock ran out: the run ends here, through the same game-over flow as a crash, and
  // the score is recorded once.
  GameMgr* mgr = GameMgr::Instance;
  // A crash may have ended the run already; stopping here keeps the record of that end and avoids
  // storing the score again.
  if (mgr && mgr->over) return;
  if (profile()) profile()->Score2(static_cast<int>(score));
  if (mgr) mgr->over = true;
  if (lineCarControl) {
    if (lineCarControl->leftSkid) {
      lineCarControl->leftSkid->StopAuido();
      lineCarControl->leftSkid->setEnabled(false);
    }
    if (lineCarControl->rightSkid) lineCarControl->rightSkid->setEnabled(false);
    lineCarControl->CollisionOver(true);
  }
  // The record belongs to this controller and the screen is handed a reference to it. The next end
  // of a run replaces it, so a pointer from lastOverArgs is good only until then.
  overArgs_ = std::make_unique<OverArgs>(mode(), static_cast<int>(score), distance, miss, highSpeedAll, onErrorRoadAllTime);
  overArgs_->timeOver = true;
  if (mgr) mgr->lastGameTime = runSeconds();
  if (RaceOver* over = RaceOver::current) over->ShowPanel(*overArgs_);
}

// ---------------------------------------------------------------- nitro, horn, cameras

void GameController::CarFull(bool b) {
  LineCarControl* car = lineCarControl;
  if (!car) return;
  if (RunRecorder* recorder = RunRecorder::current) recorder->Event(TapeEvent::Kind::Nitro, b ? 1 : 0);
  if (b) {
    car->useFull = true;
    // Each start with fuel adds 20 to the speed cap, so starts and releases must alternate or the
    // additions pile up. Without fuel the flag is taken back at once and the cap stays.
    if (car->Fuel > 0) {
      if (car->fullAudioSource) car->fullAudioSource->play();
      car->MaxSpeed += 20;
      if (car->flame) car->flame->setActive(true);
    } else {
      car->useFull = false;
    }
    return;
  }
  // Releasing when nitro never started (no fuel) changes nothing.
  bool wasBurning = car->useFull;
  car->useFull = false;
  if (car->fullAudioSource) car->fullAudioSource->stop();
  if (car->flame) car->flame->setActive(false);
  // The 20 is taken off here only if nitro was burning and fuel is left; with the tank empty this
  // method leaves the cap alone.
  if (wasBurning && car->Fuel > 0) car->MaxSpeed -= 20;
}

void GameController::CarHorn() {
  if (RunRecorder* recorder = RunRecorder::current) recorder->Event(TapeEvent::Kind::Horn);
  if (lineCarControl) lineCarControl->OpenOrCloseFontLight(0);
  play("Car_Horn2");
}

void GameController::SetCameraParent() {
  // The button swaps views 0 and 1. A car in view 2 goes on to 3, and from 3 to 0.
  int v = currentCameraParentIndex == 1 ? 0 : currentCameraParentIndex + 1;
  // View 3 is the last: the button wraps round to the first view.
  if (v > 3) v = 0;
  SetCameraParent(v);
}

void GameController::SetCameraParent(int index) {
  if (index < 0 || index > 3) return;
  SetDrivingView(index);
  ShowCamera(index);
}

void GameController::SetDrivingView(int index) {
  if (index < 0 || index > 3) return;
  currentCameraParentIndex = index;
  // The body's lean follows the view driven from (its box meets the traffic): a replay's
  // cameras leave it alone.
  if (lineCarControl) lineCarControl->SetCarConfig(index);
  // Recorded because the view changes how the car is set up, which a replay has to repeat;
  // ShowCamera records nothing, as it touches only the picture.
  if (RunRecorder* recorder = RunRecorder::current) recorder->Event(TapeEvent::Kind::View, index);
}

void GameController::ShowCamera(int index) {
  if (index < 0 || index > 3) return;
  shownCamera_ = index;
  tran = cameraParent[static_cast<size_t>(index)];
  if (info()) info()->SetCockpitView(index == 0);
  if (controls()) controls()->SetCockpitView(index == 0);
}

void GameController::ChangeCameraPosition() {
  LineCarControl* car = lineCarControl;
  if (!car || !car->cameraContnier || !tran) return;
  engine::Object* rig = car->cameraContnier;
  // After a change of view this call only moves the rig to its new parent. The easing starts with
  // the next call, which pulls the local offset toward zero.
  if (rig->parent() != tran) {
    rig->setParent(tran, true);
    return;
  }
  // The camera easing into its place only changes the picture: nobody sees an unpresented world.
  const bool seen = car->world().presented();
  float f = 10 * engine::Time::delta();
  if (seen) {
    rig->setLocalPosition(engine::lerp(rig->localPosition(), engine::Vec3(0), f));
    rig->setRotation(engine::lerp(rig->rotation(), tran->rotation(), f));
  }
  // Only view 1 shows the nitro pull-back and wider angle. At 60 frames a second the factor is
  // 0.05, so a field of view of 60 heading for 80 moves to 61 in the first frame.
  if (shownCamera_ == 1 && car->cameraTransform) {
    t = 3 * engine::Time::delta();
    if (seen) {
      car->cameraTransform->setLocalPosition(engine::lerp(car->cameraTransform->localPosition(), cameraTempPos, t));
      if (car->carCamera) car->carCamera->fieldOfView = engine::lerp(car->carCamera->fieldOfView, camerafieldOfViewTarget, t);
    }
  }
}

// ---------------------------------------------------------------- the end of a run

void GameController::CarCollisionOver(engine::Object* obj) {
  LineCarControl* car = lineCarControl;
  if (car) {
    if (car->leftSkid) {
      car->leftSkid->StopAuido();
      car->leftSkid->setEnabled(false);
    }
    if (car->rightSkid) car->rightSkid->setEnabled(false);
    if (car->fontLight) car->fontLight->setActive(false);
  }
  if (SoundManager::Instance) {
    SoundManager::Instance->StopLoopAudio();
    // The music drops back under the crash; the results bring the menu's music in.
    SoundManager::Instance->BGMVolume(kCrashMusicVolume);
  }
  // The fraction is cut off once here, so the stored best score and the end record get the same
  // whole number.
  int s = static_cast<int>(score);
  switch (mode()) {
    case ModeType::One:
      if (profile()) profile()->Score0(s);
      break;
    case ModeType::Two:
      if (profile()) profile()->Score1(s);
      break;
    case ModeType::Timer:
      if (profile()) profile()->Score2(s);
      break;
    case ModeType::No:
      break;
  }
  // The car that was hit stays where the blow threw it while the crash plays out and the
  // game-over screen shows; it goes back to the pool before the run goes on.
  crashedCar_ = obj;
  // The life number is noted with the car so that ReturnCrashedCar can tell whether the pool has
  // reused it. Anything hit that is not a CarAI is handed to the pool at once, and
  // ReturnCrashedCar then leaves it alone.
  CarAI* hit = obj ? obj->get<CarAI>() : nullptr;
  crashedCarLife_ = hit ? hit->life() : 0;
  if (!hit && PoolW::Instance) PoolW::Instance->HideAICar(obj);
  if (InputSystem::Instance) InputSystem::Instance->CrashRumble();
  if (car) car->CollisionOver(true);
  overArgs_ = std::make_unique<OverArgs>(mode(), s, distance, miss, highSpeedAll, onErrorRoadAllTime);

  GameMgr* mgr = GameMgr::Instance;
  float run = runSeconds();
  auto* cars = CarManager::Instance;
  // Two short runs in a row bring the offer of a car: 20 seconds last time and 25 now qualify,
  // while a last time of 0 does not count as a run. Car 3 is preferred and car 7 comes up only
  // when 3 is unlocked. More than seven cars are required because index 7 is read.
  if (mgr && mgr->lastGameTime != 0 && mgr->lastGameTime <= 30 && run <= 30 && cars && cars->cars.size() > 7) {
    if (cars->cars[3]->Locked())
      overArgs_->showCar3 = true;
    else if (cars->cars[7]->Locked())
      overArgs_->showCar7 = true;
  }
  if (mgr && (run > 45 || s >= 2000)) mgr->showOverRateNum += 1;
  // The count must pass 2, so the third run that lasted over 45 seconds or scored 2000 is the
  // first to ask, and only while RateShowed is false.
  if (mgr && profile() && !profile()->RateShowed() && mgr->showOverRateNum > 2) overArgs_->showRate = true;
  // Overwritten only after the short-run test above, which needs the previous run's time.
  if (mgr) mgr->lastGameTime = run;
  if (RaceOver* over = RaceOver::current) over->ShowPanel(*overArgs_);
}

}  // namespace game
