/*
 * Puts a scratch key-value store and a fresh player in place of the real ones while one object
 * lives, so a run can start on a chosen map, mode and car. The constructor notes the current state
 * before it changes any of it, and the destructor puts that back. A static pointer marks the
 * object in charge.
 */
#include "game/race/autopilot/demo_profile.h"

#include "engine/store/kv_store.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"

namespace game {

DemoProfile::DemoProfile(int mapId, ModeType mode, int carId) {
  if (open_) return;  // one at a time: a second changes nothing and restores nothing
  open_ = this;
  real_ = engine::KeyValueStore::current();
  MapManager* maps = MapManager::Instance;
  CarManager* cars = CarManager::Instance;
  if (maps) {
    map_ = maps->currentMap;
    // Kept in list order, since the destructor matches modes to maps by index.
    for (auto& m : maps->mapList) modes_.push_back(m->type);
  }
  if (cars) car_ = cars->currentCar;
  if (GameMgr* mgr = GameMgr::Instance) {
    lastGameTime_ = mgr->lastGameTime;
    showOverRateNum_ = mgr->showOverRateNum;
  }

  // A profile past its first race, every tip shown, every tier held, the rating answered.
  scratch_ = std::make_unique<engine::KeyValueStore>(":memory:");
  engine::KeyValueStore::setCurrent(scratch_.get());
  TypedPrefs::SetInt(Player::STR_PLAY_GAME_NUM, 2);
  for (const char* tip : {Player::STR_FRIST_CC, Player::STR_FRIST_HS, Player::STR_FRIST_CCOMBO, Player::STR_FRIST_ERRORROAD})
    TypedPrefs::SetBool(tip, false);
  TypedPrefs::SetBool(Player::STR_SHOW_RATE, true);
  for (const auto& tier : Player::AchievementTiers()) TypedPrefs::SetBool(tier.key, true);
  // Built after the store is switched and filled, so whatever it reads there is the scratch data.
  if (PlayerManager::Instance) PlayerManager::Instance->player = std::make_unique<Player>();

  if (maps && mapId >= 0 && mapId < static_cast<int>(maps->mapList.size())) {
    maps->currentMap = maps->mapList[static_cast<size_t>(mapId)].get();
    // The mode is written into the shared map object itself, so restoring currentMap alone would
    // not undo it. With an id out of range, such as -1, the mode is ignored too.
    maps->currentMap->type = mode;
  }
  if (cars && carId >= 0 && carId < static_cast<int>(cars->cars.size())) cars->currentCar = cars->cars[static_cast<size_t>(carId)].get();
}

DemoProfile::~DemoProfile() {
  // An object that found another one open saved nothing, so it must not restore.
  if (open_ != this) return;
  open_ = nullptr;
  engine::KeyValueStore::setCurrent(real_);
  if (PlayerManager::Instance) PlayerManager::Instance->player = std::make_unique<Player>();
  if (MapManager* maps = MapManager::Instance) {
    maps->currentMap = map_;
    for (size_t i = 0; i < modes_.size() && i < maps->mapList.size(); ++i) maps->mapList[i]->type = modes_[i];
  }
  if (CarManager* cars = CarManager::Instance) cars->currentCar = car_;
  if (GameMgr* mgr = GameMgr::Instance) {
    mgr->lastGameTime = lastGameTime_;
    mgr->showOverRateNum = showOverRateNum_;
  }
}

}  // namespace game
