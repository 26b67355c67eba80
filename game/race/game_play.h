#pragma once
// The race scene's anchor: on scene start it builds the player car from the current car's
// template, makes the run's rules and sets everything up; then it forwards each physics step
// and each after-movement step to the rules. Its own position is the start line. It is also
// the race under way as the layers below the race see it: the race service's and the boot's
// RaceSession, and the traffic's TrafficScene.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/core/race_session.h"
#include "game/traffic/traffic_scene.h"

namespace game {

class GameController;
class SpawnParent;

class GamePlay : public engine::Component, public RaceSession, public TrafficScene {
 public:
  static GamePlay* Instance;

  bool openAiCarLight = false;  // traffic cars show their lights on this map
  SpawnParent* spawnParent = nullptr;
  engine::Object* CameraFollow3 = nullptr;  // the chase anchor of view 2
  engine::Vec3 follow{0};
  engine::Object* TirggerScoreCar = nullptr;  // the overtake sensor
  engine::Object* roads = nullptr;
  std::vector<float> roadWay;

  GamePlay();
  ~GamePlay() override;

  // The player car made for this run.
  engine::Object* car() const { return car_; }

  // The race under way, as the race service and the boot reach it.
  void StepRules() override;
  void StepCamera() override;
  void FillTrafficPool(int cars) override;
  void ApplyStoredControls() override;
  void ContinueRun() override;
  // What the traffic reads of this scene: the map's traffic lights and the run's car.
  bool CarLightsOn() const override { return openAiCarLight; }
  PlayerCar* RunPlayerCar() const override;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  engine::Object* car_ = nullptr;
  // The rules of this scene's run, made at its start; GameMgr points at them meanwhile.
  std::unique_ptr<GameController> rules_;
};

}  // namespace game
