/*
 * Loads each car's saved state and its sheet data, and handles upgrades, unlocking, paint and the
 * choice of the current car. A Car keeps its values in memory and its setters write them through
 * to the store at once, so the two stay in step. Purchases check their conditions, open a store
 * transaction, take the coins and then call those setters. CarManager owns the cars and steps
 * currentCar through them, while the sheet figures come from GameDataGet on each request.
 */
#include "game/profile/car_manager.h"

#include <climits>

#include "engine/store/kv_store.h"

#include "game/profile/game_data_get.h"
#include "game/profile/player.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"

namespace game {

CarManager* CarManager::Instance = nullptr;

namespace {
// Single route from a figure to its sheet row. Without GameDataGet it returns a default CarUpData,
// so callers need no null check.
CarUpData lookup(CarFigure f, int id, int level) {
  auto* data = GameDataGet::Instance;
  if (!data) return {};
  switch (f) {
    case CarFigure::Speed: return data->GetCarInfoSpeed(id, level);
    case CarFigure::Acc: return data->GetCarInfoAcc(id, level);
    case CarFigure::Brake: return data->GetCarInfoBrake(id, level);
    case CarFigure::Fuel: return data->GetCarInfoNos(id, level);
  }
  return {};
}
}  // namespace

Car::Car(int carId, const engine::Vec4& templateColor) : id(carId) {
  // The keys are built once here, before the reads below, and reused by the setters.
  keyLocked_ = TypedPrefs::Key(STR_CARACTIVE, id);
  keyAdNum_ = TypedPrefs::Key(CAR_AD_NUM, id);
  keySpeed_ = TypedPrefs::Key(INT_SPEEDLEVEL, id);
  keyAcc_ = TypedPrefs::Key(INT_ACCLEVEL, id);
  keyBrake_ = TypedPrefs::Key(INT_BRAKELEVEL, id);
  keyFuel_ = TypedPrefs::Key(INT_FUELLEVEL, id);
  keyColor_ = TypedPrefs::Key(STR_CARCOLOR, id);

  if (auto* data = GameDataGet::Instance) {
    CarData d = data->GetCarInfoCoinOrDiaAndPrice(id);
    unLockType = d.unLockType;
    price = d.price;
    carnName_ = d.carName;
    int rows = static_cast<int>(data->GetCarInfos(id).size());
    // Levels count from 0, so the top level is one less than the number of rows: 6 rows give level
    // 5. An empty sheet gives 0 and not -1.
    level = rows > 0 ? rows - 1 : 0;
  }
  // Damaged stored values: a lock that reads neither "true" nor "false" stays locked (damage never
  // hands out a car); counts and levels are never negative (a negative level would sell row 0
  // again and again). A level past the top reads the top row, as the sheet lookups do; one
  // below the end of the range leaves room for the next level's lookup.
  adNum = TypedPrefs::GetInt(keyAdNum_, 0, 0, INT_MAX);
  // A Money car is unlocked whatever the store says. For the other types a missing entry means
  // locked.
  locked = unLockType == game::UnLockType::Money ? false : TypedPrefs::GetStrictBool(keyLocked_, true);
  speedLevel = TypedPrefs::GetInt(keySpeed_, 0, 0, INT_MAX - 1);
  brakeLevel = TypedPrefs::GetInt(keyBrake_, 0, 0, INT_MAX - 1);
  fuelLevel = TypedPrefs::GetInt(keyFuel_, 0, 0, INT_MAX - 1);
  accLevel = TypedPrefs::GetInt(keyAcc_, 0, 0, INT_MAX - 1);
  color = TypedPrefs::GetColor(keyColor_, templateColor);
}

void Car::Locked(bool value) {
  locked = value;
  TypedPrefs::SetBool(keyLocked_, value);
  TypedPrefs::Flush();
}

void Car::AdNum(int value) {
  adNum = value;
  TypedPrefs::SetInt(keyAdNum_, value);
  TypedPrefs::Flush();
}

void Car::SpeedLevel(int value) { Level(CarFigure::Speed, value); }
void Car::AccLevel(int value) { Level(CarFigure::Acc, value); }
void Car::BrakeLevel(int value) { Level(CarFigure::Brake, value); }
void Car::FuelLevel(int value) { Level(CarFigure::Fuel, value); }

void Car::Color(const engine::Vec4& value) {
  color = value;
  TypedPrefs::SetColor(keyColor_, value);
  TypedPrefs::Flush();
}

// For an Ads car the price is a number of videos and this is how many remain: price 5 with adNum 3
// gives 2. It drops below zero when the stored count exceeds the price.
float Car::Price() const { return unLockType == game::UnLockType::Ads ? price - static_cast<float>(adNum) : price; }

int Car::Level(CarFigure f) const {
  switch (f) {
    case CarFigure::Speed: return speedLevel;
    case CarFigure::Acc: return accLevel;
    case CarFigure::Brake: return brakeLevel;
    case CarFigure::Fuel: return fuelLevel;
  }
  return 0;
}

// Sets the field and picks its store key together, so that value and key cannot belong to
// different figures. The value is not checked against the top level; Upgrade does that before it
// calls.
void Car::Level(CarFigure f, int value) {
  const std::string* key = &keySpeed_;
  switch (f) {
    case CarFigure::Speed: speedLevel = value; key = &keySpeed_; break;
    case CarFigure::Acc: accLevel = value; key = &keyAcc_; break;
    case CarFigure::Brake: brakeLevel = value; key = &keyBrake_; break;
    case CarFigure::Fuel: fuelLevel = value; key = &keyFuel_; break;
  }
  TypedPrefs::SetInt(*key, value);
  TypedPrefs::Flush();
}

float Car::Value(CarFigure f, int atLevel) const { return lookup(f, id, atLevel).theValue; }
// Prices belong to the level being bought: a car at speed level 2 pays the price in the row for
// level 3.
int Car::NextPrice(CarFigure f) const { return lookup(f, id, Level(f) + 1).price; }
CoinDiamond Car::NextCurrency(CarFigure f) const { return lookup(f, id, Level(f) + 1).coinDiamond; }

float Car::CurrentMaxSpeed() const { return Value(CarFigure::Speed, speedLevel); }
float Car::CurrentAcc() const { return Value(CarFigure::Acc, accLevel); }
float Car::CurrentBrake() const { return Value(CarFigure::Brake, brakeLevel); }
float Car::CurrentFuel() const { return Value(CarFigure::Fuel, fuelLevel); }
float Car::NextMaxSpeed() const { return Value(CarFigure::Speed, speedLevel + 1); }
float Car::NextAcc() const { return Value(CarFigure::Acc, accLevel + 1); }
float Car::NextBrake() const { return Value(CarFigure::Brake, brakeLevel + 1); }
float Car::NextFuel() const { return Value(CarFigure::Fuel, fuelLevel + 1); }
// The Max figures read the row of the top level, whatever level the car has reached.
float Car::MaxSpeed() const { return Value(CarFigure::Speed, level); }
float Car::MaxAcc() const { return Value(CarFigure::Acc, level); }
float Car::MaxBrake() const { return Value(CarFigure::Brake, level); }
float Car::MaxFuel() const { return Value(CarFigure::Fuel, level); }
int Car::NextSpeedPrice() const { return NextPrice(CarFigure::Speed); }
int Car::NextAccCoins() const { return NextPrice(CarFigure::Acc); }
int Car::NextBrakePrice() const { return NextPrice(CarFigure::Brake); }
int Car::NextFuelPrice() const { return NextPrice(CarFigure::Fuel); }
CoinDiamond Car::NextSpeedCoinOrDiamond() const { return NextCurrency(CarFigure::Speed); }
CoinDiamond Car::NextAccCoinsOrPrice() const { return NextCurrency(CarFigure::Acc); }
CoinDiamond Car::NextBrakeCoinsOrDiamond() const { return NextCurrency(CarFigure::Brake); }
CoinDiamond Car::NextFuelCoinsOrDiamond() const { return NextCurrency(CarFigure::Fuel); }

// Each purchase and reward below commits its whole change at once: the coins and what they
// bought, or the video and the unlock it completes, reach the file together or not at all.

UpgradeResult Car::Upgrade(CarFigure f) {
  if (locked) return UpgradeResult::CarLocked;
  if (IsMax(f)) return UpgradeResult::AtTop;
  CarUpData next = lookup(f, id, Level(f) + 1);
  if (next.coinDiamond != CoinDiamond::Coin) return UpgradeResult::NeedsDiamonds;
  auto* pm = PlayerManager::Instance;
  // Opened before GetCoins and alive until the function returns, so the payment and the new level
  // fall inside the same transaction.
  engine::StoreTransaction purchase;
  if (!pm || !pm->GetCoins(next.price)) return UpgradeResult::NotEnoughCoins;
  Level(f, Level(f) + 1);
  return UpgradeResult::Upgraded;
}

UnlockResult Car::UnlockWithCoins() {
  if (!locked) return UnlockResult::AlreadyOwned;
  if (unLockType != game::UnLockType::Coin) return UnlockResult::NotForCoins;
  auto* pm = PlayerManager::Instance;
  engine::StoreTransaction purchase;
  // The cast drops any fraction, so a price of 1500.9 would charge 1500. The lock is opened only
  // after GetCoins has succeeded.
  if (!pm || !pm->GetCoins(static_cast<int>(Price()))) return UnlockResult::NotEnoughCoins;
  Locked(false);
  return UnlockResult::Unlocked;
}

bool Car::BuyColor(const engine::Vec4& paint) {
  auto* pm = PlayerManager::Instance;
  engine::StoreTransaction purchase;
  // Payment comes before the new paint, so a refusal leaves the color and its stored value
  // unchanged.
  if (!pm || !pm->GetCoins(ColorPrice)) return false;
  Color(paint);
  return true;
}

// Returns whether the car is owned after the call. A car that is already owned, or is not unlocked
// by videos, is left unchanged and no video is counted.
bool Car::AddWatchedVideo() {
  if (!locked || unLockType != game::UnLockType::Ads) return !locked;
  engine::StoreTransaction reward;
  AdNum(adNum + 1);
  // Example: price 3 with adNum 2 becomes adNum 3, the rest is 0 and the car unlocks. Testing for
  // zero or less also covers a stored count that is already above the price.
  if (Price() <= 0) Locked(false);
  return !locked;
}

CarManager::CarManager(int carTemplateCount) {
  Instance = this;
  Init(carTemplateCount);
}

CarManager::~CarManager() {
  if (Instance == this) Instance = nullptr;
}

void CarManager::Init(int num) {
  // Ids run from 0 to num - 1 and select both the sheet rows and the store keys. Each Car is a
  // separate heap object, so currentCar stays valid when the vector grows.
  for (int id = 0; id < num; ++id) {
    engine::Vec4 paint = templateColor ? templateColor(id) : engine::Vec4(1, 1, 1, 1);
    cars.push_back(std::make_unique<Car>(id, paint));
  }
  if (cars.empty()) return;
  currentCar = cars.front().get();
  // The first car is made available to every player; if the store has it locked, the unlock is
  // written back.
  if (currentCar->locked) currentCar->Locked(false);
  currentColor = currentCar->color;
}

namespace {
// Compares addresses, not ids. Gives -1 for a null pointer or a car outside the list, which the
// two stepping methods treat as a restart at the first car.
int indexOf(const std::vector<std::unique_ptr<Car>>& cars, const Car* car) {
  for (size_t i = 0; i < cars.size(); ++i)
    if (cars[i].get() == car) return static_cast<int>(i);
  return -1;
}
}  // namespace

// Wraps at the end: with 3 cars, index 2 goes to 0. Locked cars are not skipped, so currentCar may
// be one the player does not own.
Car* CarManager::GetNextCar() {
  if (cars.empty()) return nullptr;
  int i = indexOf(cars, currentCar);
  int next = i < 0 ? 0 : (i + 1 >= static_cast<int>(cars.size()) ? 0 : i + 1);
  currentCar = cars[next].get();
  return currentCar;
}

Car* CarManager::GetPreCar() {
  if (cars.empty()) return nullptr;
  int i = indexOf(cars, currentCar);
  // Wraps the other way: with 3 cars, index 0 goes to 2.
  int prev = i < 0 ? 0 : (i - 1 < 0 ? static_cast<int>(cars.size()) - 1 : i - 1);
  currentCar = cars[prev].get();
  return currentCar;
}

int CarManager::UnLockedCarNum() const {
  int n = 0;
  for (const auto& c : cars)
    if (!c->locked) ++n;
  return n;
}

// Returns how many of the three steps Reach accepted in this call. The tests are independent, so 5
// owned cars try the first two at once (more than 2, more than 4) and leave the third, which needs
// 8.
int CarManager::AwardRichieRich() {
  int owned = UnLockedCarNum();
  int reached = 0;
  if (owned > 2 && Player::Reach(Player::Richie_Rich_Bronze, true)) ++reached;
  if (owned > 4 && Player::Reach(Player::Richie_Rich_Bronze2, true)) ++reached;
  if (owned > 7 && Player::Reach(Player::Richie_Rich_Bronze3, true)) ++reached;
  return reached;
}

}  // namespace game
