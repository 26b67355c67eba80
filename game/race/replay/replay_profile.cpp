#include "game/race/replay/replay_profile.h"

#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/autopilot/demo_profile.h"

namespace game {

ReplayProfile::ReplayProfile(const RunSetup& setup)
    : demo_(std::make_unique<DemoProfile>(setup.map, static_cast<ModeType>(setup.mode), setup.car)) {
  // The cars keep their levels, paint and locks in memory: the replay's car is set to the
  // run's, cars 3 and 7 locked as they were, and all of it put back on closing (no store write).
  if (CarManager* cars = CarManager::Instance) {
    if (setup.car >= 0 && setup.car < static_cast<int>(cars->cars.size())) {
      Car& car = *cars->cars[static_cast<size_t>(setup.car)];
      car_ = setup.car;
      levels_ = {car.speedLevel, car.accLevel, car.brakeLevel, car.fuelLevel};
      paint_ = car.color;
      car.speedLevel = setup.levels[0];
      car.accLevel = setup.levels[1];
      car.brakeLevel = setup.levels[2];
      car.fuelLevel = setup.levels[3];
      car.color = engine::Vec4(setup.paint[0], setup.paint[1], setup.paint[2], setup.paint[3]);
    }
    if (cars->cars.size() > 7) {
      locked3_ = cars->cars[3]->locked;
      locked7_ = cars->cars[7]->locked;
      cars->cars[3]->locked = setup.car3Locked;
      cars->cars[7]->locked = setup.car7Locked;
    }
  }
  // The race picks its view from the stored camera setting.
  if (SetManager* set = SetManager::Instance) {
    cameraType_ = set->set.cameraPoint;
    set->set.cameraPoint = setup.view;
  }
  // The demo profile put back the race service's counters it found; the run's replace them.
  if (GameMgr* mgr = GameMgr::Instance) {
    mgr->lastGameTime = setup.lastGameTime;
    mgr->showOverRateNum = setup.showOverRateNum;
  }
  if (PlayerManager* profile = PlayerManager::Instance; profile && profile->player)
    profile->player->rateShowed = setup.rateShowed;
}

ReplayProfile::~ReplayProfile() {
  if (CarManager* cars = CarManager::Instance) {
    if (car_ >= 0 && car_ < static_cast<int>(cars->cars.size())) {
      Car& car = *cars->cars[static_cast<size_t>(car_)];
      car.speedLevel = levels_[0];
      car.accLevel = levels_[1];
      car.brakeLevel = levels_[2];
      car.fuelLevel = levels_[3];
      car.color = paint_;
    }
    if (cars->cars.size() > 7) {
      cars->cars[3]->locked = locked3_;
      cars->cars[7]->locked = locked7_;
    }
  }
  if (SetManager* set = SetManager::Instance) set->set.cameraPoint = cameraType_;
  demo_.reset();  // the player's store, record, map, car and counters again
}

}  // namespace game
