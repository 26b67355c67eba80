#pragma once
// A fresh profile for each test: its own store file in a temp folder, its own asset folder
// with small sheets, and the profile services created in boot order. restart() ends the
// program normally and starts it again on the same files; crashCopy() shows what an abrupt
// end would keep (only what the store has committed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/device.h"
#include "engine/store/kv_store.h"
#include "game/core/game_context.h"
#include "game/profile/car_manager.h"
#include "game/profile/game_data_get.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/set_manager.h"
#include "test_support/temp_folder.h"

namespace profile_test {

namespace fs = std::filesystem;

// Car sheet row: one level of one car. Currency 0 coins, 1 diamonds.
inline std::string carRow(int carid, const std::string& name, float unlockType, float unlockPrice, float speedCur,
                          float speedPrice, float speed, float acc = 5, int brake = 8, float nos = 3) {
  auto f = [](float v) {
    std::string s = std::to_string(v);
    return s;
  };
  return "{\"objid\": 0, \"carid\": " + std::to_string(carid) + ", \"carname\": \"" + name + "\", \"price\": [" +
         f(unlockType) + ", " + f(unlockPrice) + "], \"carMaxSpeed\": [" + f(speedCur) + ", " + f(speedPrice) + ", " +
         f(speed) + "], \"carAcc\": [0, " + f(speedPrice) + ", " + f(acc) + "], \"carBrake\": [0, " +
         std::to_string(static_cast<int>(speedPrice)) + ", " + std::to_string(brake) + "], \"carNos\": [0, " +
         f(speedPrice) + ", " + f(nos) + "]}";
}

inline std::string carSheet(const std::vector<std::string>& rows) {
  std::string s = "{\"CarInfoConfigs\": [";
  for (size_t i = 0; i < rows.size(); ++i) s += (i ? ",\n" : "\n") + rows[i];
  return s + "]}";
}

inline std::string mapSheet(const std::vector<std::pair<std::string, std::pair<float, float>>>& maps) {
  std::string s = "{\"MapInfoConfigs\": [";
  for (size_t i = 0; i < maps.size(); ++i) {
    s += (i ? ",\n" : "\n");
    s += "{\"mapid\": " + std::to_string(i) + ", \"scene_name\": \"" + maps[i].first + "\", \"locktype\": [" +
         std::to_string(maps[i].second.first) + ", " + std::to_string(maps[i].second.second) + "]}";
  }
  return s + "]}";
}

// Three cars: 0 Coin (free), 1 Coin 1000 with 4 levels (the last in diamonds for speed),
// 2 owned from the start; rows of cars 1 and 2 interleaved.
inline std::string defaultCarSheet() {
  return carSheet({
      carRow(0, "Starter", 0, 0, 0, 0, 140),
      carRow(1, "Racer", 0, 1000, 0, 0, 150, 6, 9, 4),
      carRow(2, "Gift", 2, 0, 0, 0, 160),
      carRow(1, "Racer", 0, 1000, 0, 100, 160, 6.5f, 10, 4.5f),
      carRow(1, "Racer", 0, 1000, 0, 200, 170, 7, 11, 5),
      carRow(1, "Racer", 0, 1000, 1, 50, 180, 7.5f, 12, 5.5f),
      carRow(0, "Starter", 0, 0, 0, 300, 150),
  });
}

inline std::string defaultMapSheet() {
  return mapSheet({{"Valley", {0, 0}}, {"Desert", {0, 500}}, {"City", {1, 2}}, {"Snow", {2, 0}}});
}

class ProfileTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"highway-profile"};
  fs::path savedRoot;
  std::unique_ptr<engine::KeyValueStore> store;
  int carCount = 3;

  void SetUp() override {
    fs::create_directories(dir / "assets" / "sheets");
    savedRoot = engine::Assets::root();
    engine::Assets::setRoot(dir / "assets");
    writeSheets(defaultCarSheet(), defaultMapSheet());
    openStore();
  }

  void TearDown() override {
    stopServices();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
    engine::Assets::setRoot(savedRoot);
    engine::Device::setLocalNow(std::nullopt);
    game::CarManager::templateColor = nullptr;
  }

  void writeSheets(const std::string& cars, const std::string& maps) {
    writeFile("sheets/CarInfoConfigSheetSerializableSet.json", cars);
    writeFile("sheets/MapInfoConfigSheetSerializableSet.json", maps);
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir / "assets" / name, std::ios::binary) << text;
  }

  void openStore() {
    store = std::make_unique<engine::KeyValueStore>(dir / "profile.db");
    engine::KeyValueStore::setCurrent(store.get());
  }

  // The profile services in boot order.
  void startServices() {
    new game::GameDataGet();
    ASSERT_FALSE(game::GameDataGet::Instance->CheckSheets(carCount).has_value())
        << game::GameDataGet::Instance->CheckSheets(carCount)->Message();
    new game::CarManager(carCount);
    new game::PlayerManager();
    new game::SetManager();
    new game::MapManager();
  }
  static void stopServices() { game::GameContext::DestroyServices(); }
  // A normal end of the program (the store closes, which commits) and a new start.
  void restart() {
    stopServices();
    engine::KeyValueStore::setCurrent(nullptr);
    store.reset();
    openStore();
    startServices();
  }
  // What an abrupt end right now would leave: a copy of the committed files, opened as a store.
  std::unique_ptr<engine::KeyValueStore> crashCopy() {
    fs::path copy = dir / "crashed";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* suffix : {"", "-wal"}) {
      fs::path from = dir / ("profile.db" + std::string(suffix));
      if (fs::exists(from)) fs::copy_file(from, copy / ("profile.db" + std::string(suffix)));
    }
    return std::make_unique<engine::KeyValueStore>(copy / "profile.db");
  }

  game::PlayerManager& pm() { return *game::PlayerManager::Instance; }
  game::CarManager& cm() { return *game::CarManager::Instance; }
  game::MapManager& mm() { return *game::MapManager::Instance; }
  game::SetManager& sm() { return *game::SetManager::Instance; }
};

}  // namespace profile_test
