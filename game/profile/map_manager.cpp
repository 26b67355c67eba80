/*
 * Builds each map from the store and the map sheet, and turns coins or rewarded videos into
 * unlocks. Both unlock routes end in Map::Locked(false) and move currentMap, which RunEntry checks
 * before a race. GameDataGet::Instance must exist before MapManager is built, because a Map reads
 * its terms in its constructor and otherwise keeps the defaults Coin and price 0.
 */
#include "game/profile/map_manager.h"

#include <climits>

#include "engine/store/kv_store.h"

#include "game/profile/game_data_get.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"

namespace game {

MapManager* MapManager::Instance = nullptr;

Map::Map(int mapId) : id(mapId) {
  // A damaged lock stays locked; a damaged video count is never negative.
  locked = TypedPrefs::GetStrictBool(TypedPrefs::Key(STR_MAPLOCKED, id), true);
  adNum = TypedPrefs::GetInt(TypedPrefs::Key(MAP_AD_NUM, id), 0, 0, INT_MAX);
  if (auto* data = GameDataGet::Instance) {
    MapData d = data->GetMapInfoCoinOrDiaAndPrice(id);
    unLockType = d.unLockType;
    price = d.price;
    mapName_ = d.mapName;
  }
  // Opens the map in memory only; the stored lock is left as it was.
  if (unLockType == game::UnLockType::Money) locked = false;
  type = ModeType::One;
}

void Map::Locked(bool value) {
  locked = value;
  TypedPrefs::SetBool(TypedPrefs::Key(STR_MAPLOCKED, id), value);
  TypedPrefs::Flush();
}

void Map::AdNum(int value) {
  adNum = value;
  TypedPrefs::SetInt(TypedPrefs::Key(MAP_AD_NUM, id), value);
  TypedPrefs::Flush();
}

// With price 5 and adNum 2, an Ads map gives 3. Extra videos take it below zero, hence the <= 0
// test in AddWatchedVideo.
float Map::Price() const { return unLockType == game::UnLockType::Ads ? price - static_cast<float>(adNum) : price; }

MapManager::MapManager() {
  Instance = this;
  for (int id = 0; id < MapCount; ++id) mapList.push_back(std::make_unique<Map>(id));
  // A fresh profile reads map 0 as locked, so this normally writes once and later starts skip it.
  if (mapList[0]->locked) mapList[0]->Locked(false);
  currentMap = mapList[0].get();
}

MapManager::~MapManager() {
  if (Instance == this) Instance = nullptr;
}

UnlockResult MapManager::UnlockWithCoins(Map& map) {
  if (!map.locked) return UnlockResult::AlreadyOwned;
  if (map.unLockType != game::UnLockType::Coin) return UnlockResult::NotForCoins;
  auto* pm = PlayerManager::Instance;
  engine::StoreTransaction purchase;  // the coins and the unlock commit together
  if (!pm || !pm->GetCoins(static_cast<int>(map.Price()))) return UnlockResult::NotEnoughCoins;
  currentMap = &map;
  map.Locked(false);
  return UnlockResult::Unlocked;
}

bool MapManager::AddWatchedVideo(Map& map) {
  // Nothing is counted here: an open map returns true, a locked map of another kind false.
  if (!map.locked || map.unLockType != game::UnLockType::Ads) return !map.locked;
  engine::StoreTransaction reward;  // the video and the unlock it completes commit together
  map.AdNum(map.adNum + 1);
  if (map.Price() <= 0) {
    map.Locked(false);
    currentMap = &map;
  }
  return !map.locked;
}

}  // namespace game
