#pragma once
// The four maps: each one's stored lock and watched-video count, its name and unlock terms from
// the map sheet, and the mode chosen for it (kept for the program's run, not stored).
// MapManager holds them and the current map, which the next race uses.
#include <memory>
#include <string>
#include <vector>

#include "game/profile/types.h"

namespace game {

class Map {
 public:
  // Reads the map's stored state and sheet data; writes nothing.
  explicit Map(int id);

  static constexpr const char* STR_MAPLOCKED = "STR_MAPLOCKED";
  static constexpr const char* MAP_AD_NUM = "AD_NUM";

  int id = 0;
  game::UnLockType unLockType = game::UnLockType::Coin;
  float price = 0;  // coins for Coin, rewarded videos for Ads
  bool locked = true;
  ModeType type = ModeType::One;  // the mode chosen for this map
  int adNum = 0;

  int Id() const { return id; }
  const std::string& MapName() const { return mapName_; }
  // Setters store the value and commit the store.
  bool Locked() const { return locked; }
  void Locked(bool value);
  int AdNum() const { return adNum; }
  void AdNum(int value);
  // Ads: the videos still to watch (price - adNum); otherwise the price.
  float Price() const;

 private:
  std::string mapName_;
};

class MapManager {
 public:
  static MapManager* Instance;
  static constexpr int MapCount = 4;

  // Registers itself, builds maps 0..3, stores map 0 as open and makes it current.
  MapManager();
  ~MapManager();
  MapManager(const MapManager&) = delete;
  MapManager& operator=(const MapManager&) = delete;

  std::vector<std::unique_ptr<Map>> mapList;  // element i is map i
  Map* currentMap = nullptr;

  // The coin-unlock rule: for a locked Coin map, spends the price (fraction dropped); on
  // success the map is unlocked and becomes current.
  UnlockResult UnlockWithCoins(Map& map);
  // One completed rewarded video toward a locked Ads map: counts it; once no video is left the
  // map is unlocked and becomes current. Returns whether the map is unlocked afterwards.
  bool AddWatchedVideo(Map& map);
};

}  // namespace game
