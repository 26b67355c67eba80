#pragma once
// The rules of one run: scoring by speed and overtakes with combos, distance and wrong-lane
// time, the timed mode's clock, nitro fuel, the camera views, the in-run achievements, and at
// a crash the end-of-run record for the game-over screen. A plain object: the race scene's
// GamePlay makes a fresh one each time the scene starts and hands it to GameMgr.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/weak.h"
#include "engine/math/math.h"
#include "game/profile/types.h"
#include "game/race/over_args.h"

namespace engine {
class Object;
}

namespace game {

class LineCarControl;
class SpawnParent;

class GameController {
 public:
  bool start = false;
  float score = 0;
  float distance = 0;  // km
  float highSpeedAll = 0;
  bool useFull = false;
  int time = 60;
  bool addTime = false;
  int miss = 0;
  bool overtake = false;
  int overtakeComboCount = 1;
  float onErrorRoadAllTime = 0;
  float onErrorRoadOnceTime = 0;
  SpawnParent* spawnParent = nullptr;
  LineCarControl* lineCarControl = nullptr;
  std::array<engine::Object*, 4> cameraParent{};
  engine::Object* tran = nullptr;
  // The view the car is driven from (the driving model's steps depend on it); the camera shown
  // is the same view, except in a replay, whose viewer picks the camera freely.
  int currentCameraParentIndex = 0;

  void InitPlayer();
  void StartGame();
  void GameUpdate();
  void ChangeCameraPosition();
  void OverTake(bool isRight);
  void CarFull(bool b);
  void CarHorn();
  // The camera button: the next view, driven from and shown.
  void SetCameraParent();
  void SetCameraParent(int index);
  // The view driven from, and the camera shown, one without the other.
  void SetDrivingView(int index);
  void ShowCamera(int index);
  int ShownCamera() const { return shownCamera_; }
  void CarCollisionOver(engine::Object* obj);
  void GetLife();
  void CarTimeOver();
  // A first-time tip stops the run mid-drive and takes the player's moment to react: the
  // traffic in the car's way that it would reach within `seconds` at the speeds of the moment
  // (the countdown, then a lane change) leaves the road while the tip covers it, so the run
  // does not go on into a crash the player had no time to avoid. Returns the cars taken off.
  int ClearTheWayAhead(float seconds = kTipClearSeconds);
  static constexpr float kTipClearSeconds = 3.0f;

  void CheckSpeed();
  void OvertakeTime();
  void UpdateDistanceAndSomeThing();
  void CheckErrorRoad();
  void UpdateTime();

  // The record of the last crash (null before any); also what --json runs print.
  const OverArgs* lastOverArgs() const { return overArgs_.get(); }
  // Game seconds since the run last started or continued, in physics steps (the same in a
  // replay of the run, however its frames fall).
  float runSeconds() const;
  ModeType mode() const;

 private:
  void beginRun(bool continued);
  void ReturnCrashedCar();
  float dt() const;
  int shownCamera_ = 0;

  float timer = 1;
  float overtaketime = 0;
  float highSpeedOnce = 0;
  engine::Vec3 follow3{0};
  engine::Vec3 spawnParentTemp{0};
  uint64_t startStep_ = 0;  // the physics steps run when the run last started or continued
  float full = 0;
  engine::Vec3 cameraTempPos{0};
  float camerafieldOfViewTarget = 75;
  float t = 0;
  std::unique_ptr<OverArgs> overArgs_;
  // The traffic car of the last crash, left lying where the blow threw it until the run goes
  // on (then it returns to the pool), and the life it had then.
  engine::Weak<engine::Object> crashedCar_;
  uint32_t crashedCarLife_ = 0;
};

}  // namespace game
