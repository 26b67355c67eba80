// The helper of tools/crash_safety/crash_safety.sh.
//
//   crash_safety shop DIR SEED         buys, upgrades, repaints, watches videos and claims sign-in
//                                      rewards on the profile in DIR, at random, until killed
//   crash_safety check DIR [--after-run]
//                                      checks the profile: the file is sound, and every coin is
//                                      accounted for (with --after-run, coins a race credited are
//                                      taken into the account first)
//
// The account. Every coin the profile holds or has spent came from the starting 2500 or from a
// grant: coins = 2500 + granted - (what the owned cars, levels, maps and paints cost). What cars,
// levels and maps cost follows from what is owned, so those purchases run exactly as the garage
// calls them, each committing by itself, and a coin lost or doubled by a half-saved purchase
// shows at once. A car or map unlocked by videos must be unlocked exactly when its videos are
// all watched. What cannot be read back from the profile (how many paints were bought, what a
// sign-in claim granted) is written down under keys of the shop's own ("crash_safety.*"): first
// the state before the operation, committed; then the operation, committing by itself; then the
// result. A check that finds an operation written down but not finished requires the profile to
// hold exactly the state before it or exactly the state after it.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/store/kv_store.h"
#include "game/content/car_templates.h"
#include "game/core/game_context.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/sign.h"
#include "game/profile/typed_prefs.h"

using namespace game;

namespace {

constexpr const char* kGranted = "crash_safety.granted";  // coins granted, all told
constexpr const char* kKeys = "crash_safety.keys";        // keys granted
constexpr const char* kPaints = "crash_safety.paints";    // paints bought
constexpr const char* kOps = "crash_safety.ops";          // operations completed
constexpr int kStartCoins = 2500, kStartKeys = 10;

int carCount() { return static_cast<int>(content::carTemplates().size()); }

// What the owned cars, bought levels, maps and paints cost, read from the store and the sheets.
long long spent(engine::KeyValueStore& s, GameDataGet& data) {
  long long total = 0;
  for (int id = 0; id < carCount(); ++id) {
    CarData car = data.GetCarInfoCoinOrDiaAndPrice(id);
    const bool owned = car.unLockType == UnLockType::Money || id == 0 ||
                       s.getString(TypedPrefs::Key(Car::STR_CARACTIVE, id), "true") != "true";
    if (owned && id != 0 && car.unLockType == UnLockType::Coin) total += static_cast<int>(car.price);
    const struct {
      const char* key;
      CarUpData (GameDataGet::*lookup)(int, int);
    } figures[] = {{Car::INT_SPEEDLEVEL, &GameDataGet::GetCarInfoSpeed},
                   {Car::INT_ACCLEVEL, &GameDataGet::GetCarInfoAcc},
                   {Car::INT_BRAKELEVEL, &GameDataGet::GetCarInfoBrake},
                   {Car::INT_FUELLEVEL, &GameDataGet::GetCarInfoNos}};
    for (const auto& f : figures) {
      int level = s.getInt(TypedPrefs::Key(f.key, id), 0);
      for (int l = 1; l <= level; ++l) total += (data.*f.lookup)(id, l).price;
    }
  }
  for (int id = 1; id < MapManager::MapCount; ++id) {
    MapData map = data.GetMapInfoCoinOrDiaAndPrice(id);
    if (map.unLockType == UnLockType::Coin && s.getString(TypedPrefs::Key(Map::STR_MAPLOCKED, id), "true") != "true")
      total += static_cast<int>(map.price);
  }
  return total + static_cast<long long>(s.getInt(kPaints, 0)) * Car::ColorPrice;
}

// Every item unlocked by videos is unlocked exactly when its videos are all watched.
std::string videoProblem(engine::KeyValueStore& s, GameDataGet& data) {
  for (int id = 0; id < carCount(); ++id) {
    CarData car = data.GetCarInfoCoinOrDiaAndPrice(id);
    if (car.unLockType != UnLockType::Ads || id == Sign::RewardCarId) continue;
    int watched = s.getInt(TypedPrefs::Key(Car::CAR_AD_NUM, id), 0);
    bool locked = s.getString(TypedPrefs::Key(Car::STR_CARACTIVE, id), "true") == "true";
    if (locked != (watched < car.price))
      return "car " + std::to_string(id) + ": " + std::to_string(watched) + " videos watched but " +
             (locked ? "locked" : "unlocked");
  }
  for (int id = 1; id < MapManager::MapCount; ++id) {
    MapData map = data.GetMapInfoCoinOrDiaAndPrice(id);
    if (map.unLockType != UnLockType::Ads) continue;
    int watched = s.getInt(TypedPrefs::Key(Map::MAP_AD_NUM, id), 0);
    bool locked = s.getString(TypedPrefs::Key(Map::STR_MAPLOCKED, id), "true") == "true";
    if (locked != (watched < map.price))
      return "map " + std::to_string(id) + ": " + std::to_string(watched) + " videos watched but " +
             (locked ? "locked" : "unlocked");
  }
  return "";
}

// An operation the shop has begun: what the profile held before it, and what it must hold after.
constexpr const char* kIntent = "crash_safety.intent";  // "paint" or "sign"; missing: none
struct Intent {
  int coins = 0, keys = 0, signNum = 0, car = 0;
  float colourBefore = 0, colourAfter = 0;
  int grantCoins = 0, grantKeys = 0;
  int giftValue = 0;  // the price of a car a claim unlocks, when it is sold for coins
  void save(engine::KeyValueStore& s, const char* what) const {
    s.setString(kIntent, what);
    s.setInt("crash_safety.intent.coins", coins);
    s.setInt("crash_safety.intent.keys", keys);
    s.setInt("crash_safety.intent.sign", signNum);
    s.setInt("crash_safety.intent.car", car);
    s.setFloat("crash_safety.intent.before", colourBefore);
    s.setFloat("crash_safety.intent.after", colourAfter);
    s.setInt("crash_safety.intent.grant", grantCoins);
    s.setInt("crash_safety.intent.grantkeys", grantKeys);
    s.setInt("crash_safety.intent.gift", giftValue);
    s.flush();
  }
  static Intent load(engine::KeyValueStore& s) {
    Intent i;
    i.coins = s.getInt("crash_safety.intent.coins");
    i.keys = s.getInt("crash_safety.intent.keys");
    i.signNum = s.getInt("crash_safety.intent.sign");
    i.car = s.getInt("crash_safety.intent.car");
    i.colourBefore = s.getFloat("crash_safety.intent.before");
    i.colourAfter = s.getFloat("crash_safety.intent.after");
    i.grantCoins = s.getInt("crash_safety.intent.grant");
    i.grantKeys = s.getInt("crash_safety.intent.grantkeys");
    i.giftValue = s.getInt("crash_safety.intent.gift");
    return i;
  }
};

// Written down once the operation is over (by the shop, or by a check after a kill).
void finish(engine::KeyValueStore& s, const std::string& what, const Intent& i, bool happened) {
  engine::StoreTransaction tx(s);
  if (happened && what == "paint") s.setInt(kPaints, s.getInt(kPaints, 0) + 1);
  if (happened && what == "sign") {
    s.setInt(kGranted, s.getInt(kGranted, 0) + i.grantCoins + i.giftValue);
    s.setInt(kKeys, s.getInt(kKeys, 0) + i.grantKeys);
  }
  s.deleteKey(kIntent);
  s.setInt(kOps, s.getInt(kOps, 0) + 1);
}

// An operation begun and not written down as finished: the profile holds all of it or none.
std::string settleIntent(engine::KeyValueStore& s) {
  const std::string what = s.getString(kIntent);
  if (what.empty()) return "";
  const Intent i = Intent::load(s);
  const int coins = s.getInt("STR_COINS", kStartCoins), keys = s.getInt("STR_TICKETS", kStartKeys);
  bool before = false, after = false;
  if (what == "paint") {
    // Read as the garage reads it: a car never repainted shows its template's paint, which the
    // shop recorded as the colour before.
    const float colour = s.getFloat(TypedPrefs::Key(Car::STR_CARCOLOR, i.car) + TypedPrefs::STR_COLOR_R,
                                    content::carTemplateColor(i.car).r);
    before = coins == i.coins && colour == i.colourBefore;
    after = coins == i.coins - Car::ColorPrice && colour == i.colourAfter;
  } else if (what == "sign") {
    const int signNum = s.getInt(Sign::SIGNNUM, 0);
    before = signNum == i.signNum && coins == i.coins && keys == i.keys;
    after = signNum == i.signNum + 1 && coins == i.coins + i.grantCoins && keys == i.keys + i.grantKeys &&
            (i.giftValue == 0 || s.getString(TypedPrefs::Key(Car::STR_CARACTIVE, Sign::RewardCarId)) == "false");
  }
  if (!before && !after)
    return "a " + what + " was cut in half: coins " + std::to_string(i.coins) + " -> " + std::to_string(coins) +
           (what == "sign" ? ", keys " + std::to_string(i.keys) + " -> " + std::to_string(keys) : "");
  finish(s, what, i, after);
  return "";
}

int check(const std::filesystem::path& dir, bool afterRun) {
  engine::KeyValueStore s(dir / "profile.db");
  if (!s.recoveryMessage().empty()) {
    std::printf("FAIL damaged: %s\n", s.recoveryMessage().c_str());
    return 1;
  }
  if (!s.canSave()) {
    std::printf("FAIL cannot open the profile to check it: %s\n", s.saveProblem().c_str());
    return 1;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(s.database(), "PRAGMA integrity_check", -1, &st, nullptr);
  std::string verdict = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "?";
  sqlite3_finalize(st);
  if (verdict != "ok") {
    std::printf("FAIL integrity: %s\n", verdict.c_str());
    return 1;
  }
  if (std::string cut = settleIntent(s); !cut.empty()) {
    std::printf("FAIL %s\n", cut.c_str());
    return 1;
  }
  GameDataGet& data = *GameDataGet::Instance;
  const long long coins = s.getInt("STR_COINS", kStartCoins);
  long long granted = s.getInt(kGranted, 0);
  const long long cost = spent(s, data);
  long long unexplained = coins - (kStartCoins + granted - cost);
  if (afterRun && unexplained > 0 && unexplained < 1000000) {
    // A race credits its coins in one write; take them into the account.
    granted += unexplained;
    s.setInt(kGranted, static_cast<int>(granted));
    s.flush();
    unexplained = 0;
  }
  const long long keys = s.getInt("STR_TICKETS", kStartKeys);
  const long long keysExpected = kStartKeys + s.getInt(kKeys, 0);
  const std::string videos = videoProblem(s, data);
  const bool ok = unexplained == 0 && keys == keysExpected && videos.empty();
  std::printf("%s coins %lld (granted %lld, spent %lld), keys %lld, %d operations\n", ok ? "ok" : "FAIL", coins,
              granted, cost, keys, s.getInt(kOps, 0));
  if (unexplained != 0) std::printf("FAIL %lld coins not accounted for\n", unexplained);
  if (keys != keysExpected) std::printf("FAIL keys %lld, expected %lld\n", keys, keysExpected);
  if (!videos.empty()) std::printf("FAIL %s\n", videos.c_str());
  return ok ? 0 : 1;
}

int shop(const std::filesystem::path& dir, unsigned seed) {
  engine::KeyValueStore s(dir / "profile.db");
  if (!s.canSave()) return 1;
  engine::KeyValueStore::setCurrent(&s);
  GameContext::CreateServices(carCount());
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  CarManager& cars = *CarManager::Instance;
  MapManager& maps = *MapManager::Instance;
  PlayerManager& player = *PlayerManager::Instance;
  auto counted = [&] {
    s.setInt(kOps, s.getInt(kOps, 0) + 1);
    s.flush();
  };
  for (;;) {
    Car& car = *cars.cars[static_cast<size_t>(pick(static_cast<int>(cars.cars.size())))];
    Map& map = *maps.mapList[static_cast<size_t>(pick(MapManager::MapCount))];
    switch (pick(8)) {
      // Purchases and videos, exactly as the garage calls them: each commits by itself.
      case 0: car.UnlockWithCoins(); counted(); break;
      case 1:
      case 2: car.Upgrade(static_cast<CarFigure>(pick(4))); counted(); break;
      case 3: maps.UnlockWithCoins(map); counted(); break;
      case 4:
        if (pick(2)) car.AddWatchedVideo();
        else maps.AddWatchedVideo(map);
        counted();
        break;
      case 5: {
        if (car.locked || player.Coins() < Car::ColorPrice) break;
        Intent i;
        i.coins = player.Coins();
        i.car = car.id;
        i.colourBefore = car.Color().r;
        i.colourAfter = static_cast<float>((pick(255) + 1) / 256.0);
        if (i.colourAfter == i.colourBefore) break;
        i.save(s, "paint");
        const bool bought = car.BuyColor(engine::Vec4(i.colourAfter, 0.5f, 0.5f, 1));
        finish(s, "paint", i, bought);
        break;
      }
      case 6: {
        // The next day's sign-in claim.
        Sign sign;
        sign.Init();
        if (sign.signNum >= Sign::RewardCount) break;
        engine::DateTime next = sign.lastSign;
        next.year = std::max(next.year, 2020) + 1;
        engine::Device::setLocalNow(next);
        const Sign::Reward& r = Sign::Rewards()[static_cast<size_t>(sign.signNum)];
        CarData gift = GameDataGet::Instance->GetCarInfoCoinOrDiaAndPrice(Sign::RewardCarId);
        Intent i;
        i.coins = player.Coins();
        i.keys = player.Tickets();
        i.signNum = sign.signNum;
        i.grantCoins = r.coins;
        i.grantKeys = r.keys;
        // The car a seventh claim unlocks is worth its price, when it is sold for coins.
        if (r.unlocksCar && cars.cars[Sign::RewardCarId]->locked && gift.unLockType == UnLockType::Coin)
          i.giftValue = static_cast<int>(gift.price);
        i.save(s, "sign");
        finish(s, "sign", i, sign.GetArardAndUplastSign().has_value());
        break;
      }
      default: {
        // The rewarded video's 3000 coins (one write in the game), with its record.
        if (player.Coins() >= 20000 && pick(4) != 0) break;
        engine::StoreTransaction tx(s);
        player.AddCoins(3000);
        s.setInt(kGranted, s.getInt(kGranted, 0) + 3000);
        s.setInt(kOps, s.getInt(kOps, 0) + 1);
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crash_safety shop DIR SEED | crash_safety check DIR [--after-run]\n");
    return 2;
  }
  engine::log::setQuiet(true);
  engine::log::setDebugEnabled(false);
  std::optional<std::filesystem::path> root;
  for (auto d = std::filesystem::absolute(argv[0]).parent_path(); !root && d.has_relative_path(); d = d.parent_path())
    root = engine::Assets::findRoot(d);
  if (!root) {
    std::fprintf(stderr, "crash_safety: no assets folder found\n");
    return 1;
  }
  engine::Assets::setRoot(*root);
  // The shop's cars wear their templates' paints, as in the game.
  CarManager::templateColor = content::carTemplateColor;
  if (auto problem = GameContext::CheckData(carCount())) {
    std::fprintf(stderr, "crash_safety: %s\n", problem->c_str());
    return 1;
  }
  const std::string command = argv[1];
  if (command == "check") return check(argv[2], argc > 3 && std::string(argv[3]) == "--after-run");
  if (command == "shop" && argc > 3) return shop(argv[2], static_cast<unsigned>(std::stoul(argv[3])));
  std::fprintf(stderr, "crash_safety: unknown command %s\n", command.c_str());
  return 2;
}
