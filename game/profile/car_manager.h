#pragma once
// The car roster: one Car per car template, each with its stored lock, watched-video count,
// four upgrade levels and paint, and its prices and driving figures from the car sheet.
// CarManager holds the cars and the one selected in the garage (driven in the next run).
//
// Levels. A car with n sheet rows has levels 0 to n-1 for each figure: level i shows row i's
// value, and buying level i costs row i's price in row i's currency. Every purchase therefore
// changes the figure; the top level (`level` = n-1) reads the last row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/profile/types.h"

namespace game {

// The four upgradable figures of a car.
enum class CarFigure { Speed, Acc, Brake, Fuel };

// Outcome of an upgrade attempt; the screens pick their sound and message from it.
enum class UpgradeResult {
  Upgraded,
  CarLocked,  // not owned yet
  AtTop,  // already at the top level
  NeedsDiamonds,  // the next level is priced in diamonds and cannot be bought
  NotEnoughCoins,
};

class Car {
 public:
  // Reads the car's sheet data and stored state; writes nothing. templateColor is the body
  // colour of the car's template, the paint of a car never repainted.
  Car(int id, const engine::Vec4& templateColor);

  static constexpr const char* STR_CARACTIVE = "C.active";
  static constexpr const char* CAR_AD_NUM = "CAR_AD_NUM";
  static constexpr const char* INT_SPEEDLEVEL = "INT_SPEEDLEVEL";
  static constexpr const char* INT_ACCLEVEL = "INT_ACCLEVEL";
  static constexpr const char* INT_BRAKELEVEL = "INT_BRAKELEVEL";
  static constexpr const char* INT_FUELLEVEL = "INT_FUELLEVEL";
  // The paint is read and written under this prefix + id (a colour value).
  static constexpr const char* STR_CARCOLOR = "CarOK";

  int id = 0;
  int level = 0;  // the top level of each figure: the car's sheet rows minus one
  game::UnLockType unLockType = game::UnLockType::Coin;
  float price = 0;  // coins for Coin, rewarded videos for Ads
  bool locked = true;
  int adNum = 0;
  int speedLevel = 0;
  int accLevel = 0;
  int brakeLevel = 0;
  int fuelLevel = 0;
  engine::Vec4 color{1, 1, 1, 1};

  const std::string& CarnName() const { return carnName_; }

  // Setters store the value and commit the store, as durably as the coins that paid for it.
  bool Locked() const { return locked; }
  void Locked(bool value);
  int AdNum() const { return adNum; }
  void AdNum(int value);
  int SpeedLevel() const { return speedLevel; }
  void SpeedLevel(int value);
  int AccLevel() const { return accLevel; }
  void AccLevel(int value);
  int BrakeLevel() const { return brakeLevel; }
  void BrakeLevel(int value);
  int FuelLevel() const { return fuelLevel; }
  void FuelLevel(int value);
  // The car's paint; the garage's apply-colour action writes it here so it survives restarts.
  const engine::Vec4& Color() const { return color; }
  void Color(const engine::Vec4& value);

  game::UnLockType UnLockType() const { return unLockType; }
  // Coin and Money: the price; Ads: the videos still to watch (price - adNum).
  float Price() const;

  bool SpeedMax() const { return speedLevel >= level; }
  bool AccMax() const { return accLevel >= level; }
  bool BrakeMax() const { return brakeLevel >= level; }
  bool FuelMax() const { return fuelLevel >= level; }

  // Figures at the current level, one level up and at the top (each a fresh sheet lookup).
  float CurrentMaxSpeed() const;
  float CurrentAcc() const;
  float CurrentBrake() const;
  float CurrentFuel() const;
  float NextMaxSpeed() const;
  float NextAcc() const;
  float NextBrake() const;
  float NextFuel() const;
  float MaxSpeed() const;
  float MaxAcc() const;
  float MaxBrake() const;
  float MaxFuel() const;
  // Price and currency of the next upgrade.
  int NextSpeedPrice() const;
  int NextAccCoins() const;
  int NextBrakePrice() const;
  int NextFuelPrice() const;
  CoinDiamond NextSpeedCoinOrDiamond() const;
  CoinDiamond NextAccCoinsOrPrice() const;
  CoinDiamond NextBrakeCoinsOrDiamond() const;
  CoinDiamond NextFuelCoinsOrDiamond() const;

  // The same, by figure.
  int Level(CarFigure f) const;
  void Level(CarFigure f, int value);
  bool IsMax(CarFigure f) const { return Level(f) >= level; }
  float Value(CarFigure f, int atLevel) const;
  int NextPrice(CarFigure f) const;
  CoinDiamond NextCurrency(CarFigure f) const;

  // Purchases and rewards commit the whole change in one store transaction.
  // The upgrade rule: refused while the car is locked, at the top, or when the next level is
  // priced in diamonds; otherwise spends the next level's price and raises the level by one.
  UpgradeResult Upgrade(CarFigure f);
  // The coin-unlock rule: for a locked Coin car, spends the price (fraction dropped) and unlocks.
  UnlockResult UnlockWithCoins();
  // The garage's paint: spends ColorPrice coins and makes `paint` the car's colour; false, with
  // nothing changed, when the coins do not cover it.
  static constexpr int ColorPrice = 1000;
  bool BuyColor(const engine::Vec4& paint);
  // One completed rewarded video toward a locked Ads car: counts it and unlocks the car once
  // no video is left to watch. Returns whether the car is unlocked afterwards. Does nothing for
  // other cars.
  bool AddWatchedVideo();

 private:
  struct Lookup;
  std::string carnName_;
  std::string keyLocked_, keyAdNum_, keySpeed_, keyAcc_, keyBrake_, keyFuel_, keyColor_;
};

class CarManager {
 public:
  static CarManager* Instance;
  // The body colour of car template id, the paint of a car never repainted. The boot sets it
  // before creating the roster; unset, every car starts white.
  static inline std::function<engine::Vec4(int id)> templateColor;

  // Registers itself as Instance and builds the roster of carTemplateCount cars.
  explicit CarManager(int carTemplateCount);
  ~CarManager();
  CarManager(const CarManager&) = delete;
  CarManager& operator=(const CarManager&) = delete;

  // Builds cars 0..num-1, selects car 0 and stores it as owned (car 0 is always owned).
  void Init(int num);

  std::vector<std::unique_ptr<Car>> cars;  // element i is car i
  Car* currentCar = nullptr;
  engine::Vec4 currentColor{1, 1, 1, 1};  // the paint previewed in the garage's colour mode

  // Selects and returns the next (previous) car, wrapping round; car 0 when none is selected.
  Car* GetNextCar();
  Car* GetPreCar();
  int UnLockedCarNum() const;
  // The Richie Rich tiers for the number of cars owned (more than 2, 4, 7): reaches each tier
  // whose count holds and reports it to game services. Returns how many tiers were newly reached.
  int AwardRichieRich();
};

}  // namespace game
