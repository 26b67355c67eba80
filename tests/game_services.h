#pragma once
// Tears down the long-lived services the boot creates, so the next test boots afresh.
#include "game/core/game_context.h"
#include "game/core/game_mgr.h"
#include "game/core/res_manager.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"

inline void destroyGameServices() {
  delete game::GameDataGet::Instance;
  delete game::CarManager::Instance;
  delete game::PlayerManager::Instance;
  delete game::SetManager::Instance;
  delete game::MapManager::Instance;
  delete game::GameMgr::Instance;
  delete game::ResManager::Instance;
  game::GameContext::gameContext = nullptr;
  game::GameContext::bootError.clear();
}
