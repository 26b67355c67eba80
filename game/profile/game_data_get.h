#pragma once
// The configuration sheets: the car sheet (one row per upgrade level of each car: name, unlock
// terms, and the four driving figures with the price of reaching each level) and the map sheet
// (one row per map: name and unlock terms). Both are JSON files under assets/sheets/, read by
// name once at boot and never written. GameDataGet reads them and answers the rosters' lookups.
//
// Start-up check. A sheet that is missing, malformed, outside its sane ranges or short of a car
// template's or map's rows must stop the game before anything touches the profile. The app
// checks before it even opens the profile (GameContext::CheckData), and the boot again before
// it creates the services:
//
//     the sheets alone first (BootServices::BuildSheets);
//     if (auto err = GameDataGet::Instance->CheckSheets(carTemplateCount)) {
//       engine::log::error(err->Message());   // one line naming file, row and field
//       exit code 1;                          // before CarManager, which writes car 0's lock
//     }
//     then CarManager and the rest (BootServices::Build); ...
//
// The lookups never throw or crash: with no sheet or no row they answer empty records.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/types.h"

namespace game {

// One car sheet row: upgrade level i of the car `carid` is its i-th row (in sheet order).
struct CarInfoConfigSheet {
  int objid = 0;  // row identifier, not read by the game
  int carid = 0;
  std::string carname;  // read from the car's first row only
  std::vector<float> price;  // [0] UnLockType, [1] unlock price; first row only
  // Per figure: [0] CoinDiamond of this level's upgrade, [1] its price, [2] the figure's value.
  std::vector<float> carMaxSpeed;  // km/h
  std::vector<float> carAcc;  // m/s^2
  std::vector<int> carBrake;  // m/s^2, whole numbers
  std::vector<float> carNos;  // seconds of nitro
};

struct CarInfoConfigSheetSerializableSet {
  std::vector<CarInfoConfigSheet> CarInfoConfigs;
};

// One map sheet row; the row at position i is map i.
struct MapInfoConfigSheet {
  int mapid = 0;  // not read by the game
  std::string scene_name;  // the map's name
  std::vector<float> locktype;  // [0] UnLockType, [1] unlock price
};

struct MapInfoConfigSheetSerializableSet {
  std::vector<MapInfoConfigSheet> MapInfoConfigs;
};

// Lookup results, fresh for each call.
struct CarData {
  std::string carName;
  UnLockType unLockType = UnLockType::Coin;
  float price = 0;
};
struct CarUpData {
  CoinDiamond coinDiamond = CoinDiamond::Coin;
  int price = 0;
  float theValue = 0;
};
struct MapData {
  std::string mapName;
  UnLockType unLockType = UnLockType::Coin;
  float price = 0;
};

// The sane range of every figure in the sheets, checked when they load: a sheet outside them
// stops the game with the usual one line (a top speed of a million km/h would stall the race
// start; a price past the store's integers would wrap).
struct SheetLimits {
  static constexpr size_t MaxFileBytes = 1u << 20;
  static constexpr size_t MaxRows = 10000;
  static constexpr int MaxLevelsPerCar = 100;
  static constexpr int MaxCarId = 999;
  static constexpr size_t MaxNameBytes = 64;        // car and map names, UTF-8
  static constexpr double MaxCoinPrice = 1.0e8;     // unlock and upgrade prices in coins
  static constexpr double MaxVideos = 1000;         // unlock price in rewarded videos
  static constexpr double MinTopSpeed = 30, MaxTopSpeed = 500;  // km/h
  static constexpr double MinAcc = 0.5, MaxAcc = 50;            // m/s²
  static constexpr int MinBrake = 1, MaxBrake = 100;            // m/s²
  static constexpr double MaxNitro = 120;                       // seconds of nitro
};

// What is wrong with a sheet, precisely enough to fix it.
struct SheetError {
  std::string file;  // the sheet's file, relative to the asset folder
  int row = -1;  // position in the sheet's row list; -1 when the fault is not in one row
  std::string field;  // the field at fault; empty when the whole file is at fault
  std::string problem;  // what is wrong
  // One line: file, row, field and problem.
  std::string Message() const;
};

class GameDataGet {
 public:
  static GameDataGet* Instance;
  static constexpr const char* CarSheetName = "CarInfoConfigSheetSerializableSet";
  static constexpr const char* MapSheetName = "MapInfoConfigSheetSerializableSet";
  static constexpr int MapCount = 4;

  // Registers itself as Instance and loads both sheets.
  GameDataGet();
  ~GameDataGet();
  GameDataGet(const GameDataGet&) = delete;
  GameDataGet& operator=(const GameDataGet&) = delete;

  // The loaded sheets; null when a sheet could not be loaded (the next lookup tries again).
  std::unique_ptr<CarInfoConfigSheetSerializableSet> carInfoSet;
  std::unique_ptr<MapInfoConfigSheetSerializableSet> mapInfoSet;

  // Load a sheet unless it is already loaded; a failure leaves it null and records why.
  void InitCarInfo();
  void InitMapInfo();

  // Empty when both sheets loaded, every car id 0..carTemplateCount-1 has at least one row and
  // the map sheet has rows for maps 0..3; otherwise the first fault found.
  std::optional<SheetError> CheckSheets(int carTemplateCount);

  // The car's rows in sheet order (empty for an unknown car).
  std::vector<const CarInfoConfigSheet*> GetCarInfos(int carid);
  // Name and unlock terms from the car's first row.
  CarData GetCarInfoCoinOrDiaAndPrice(int carid);
  // A figure at a level; a level at or past the car's last row reads the last row.
  CarUpData GetCarInfoSpeed(int carid, int level);
  CarUpData GetCarInfoAcc(int carid, int level);
  CarUpData GetCarInfoBrake(int carid, int level);
  CarUpData GetCarInfoNos(int carid, int level);
  MapData GetMapInfoCoinOrDiaAndPrice(int mapid);

  // Parse a sheet's text (file is only used in messages). Exposed for the sheet tools and tests.
  static std::unique_ptr<CarInfoConfigSheetSerializableSet> ParseCarSheet(const std::string& text,
                                                                          const std::string& file,
                                                                          SheetError& error);
  static std::unique_ptr<MapInfoConfigSheetSerializableSet> ParseMapSheet(const std::string& text,
                                                                          const std::string& file,
                                                                          SheetError& error);
  // The sheet's file name under the asset folder ("sheets/<name>.json").
  static std::string SheetFile(const char* sheetName);

 private:
  const CarInfoConfigSheet* RowAt(int carid, int level);
  std::optional<SheetError> carError_;
  std::optional<SheetError> mapError_;
};

}  // namespace game
