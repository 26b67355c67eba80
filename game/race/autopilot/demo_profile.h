#pragma once
// A throwaway profile for a race nobody is playing (the title menu's attract mode). While one
// is open the game reads and writes a scratch store in memory, and the player's record is
// rebuilt from it: a demo race earns no coins, keeps no best score, counts no race, reaches
// and reports no achievement (every tier is already held there) and uses up none of the
// first-time tips. Closing it puts the player's own store and record back, with the map, its
// mode, the car and the race service's counters as they were.
#include <memory>
#include <vector>

#include "game/profile/types.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class Car;
class Map;

class DemoProfile {
 public:
  // Opens the demo profile and makes map `mapId` (in `mode`) and car `carId` the current ones.
  DemoProfile(int mapId, ModeType mode, int carId);
  ~DemoProfile();
  DemoProfile(const DemoProfile&) = delete;
  DemoProfile& operator=(const DemoProfile&) = delete;

  // A demo profile is open now.
  static bool IsOpen() { return open_ != nullptr; }

 private:
  static inline DemoProfile* open_ = nullptr;
  engine::KeyValueStore* real_ = nullptr;
  std::unique_ptr<engine::KeyValueStore> scratch_;
  Map* map_ = nullptr;
  std::vector<ModeType> modes_;  // each map's chosen mode
  Car* car_ = nullptr;
  float lastGameTime_ = 0;
  int showOverRateNum_ = 0;
};

}  // namespace game
