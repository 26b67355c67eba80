#pragma once
// The small enumerations shared by the whole game: the mode of a map, how a car or map is
// unlocked, the currency of an upgrade level and the reward a rewarded video grants.
// Their numeric values are fixed: the configuration sheets store them as numbers.

namespace game {

// The driving mode of a race on a map.
enum class ModeType {
  One = 0,    // one-way highway
  Two = 1,    // two-way highway: oncoming traffic, wrong-lane time measured
  Timer = 2,  // 60-second countdown with time pickups
  No = 3,     // no contact ends the run; costs one key to start; no best score kept
};

// How a car or a map is unlocked.
enum class UnLockType {
  Coin = 0,   // price in coins
  Ads = 1,    // price in watched rewarded videos
  Money = 2,  // owned from the start
};

// The currency of one upgrade level.
enum class CoinDiamond {
  Coin = 0,
  Diamond = 1,  // a level that cannot be bought with coins
};

// The reward of the rewarded video now being watched.
enum class AdGetType {
  None = 0,
  GetCoinInGrage = 1,  // 3000 coins
  GetCar = 2,          // one watched video toward an advert-unlocked car
  GetMap = 3,          // one watched video toward an advert-unlocked map
  GetLifeInGame = 4,   // continue the crashed run
};

// Outcome of buying a car or map with coins.
enum class UnlockResult {
  Unlocked,
  AlreadyOwned,
  NotForCoins,  // unlocked by videos (or owned from the start), not sold for coins
  NotEnoughCoins,
};

}  // namespace game
