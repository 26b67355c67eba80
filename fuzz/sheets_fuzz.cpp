// Fuzz target: any bytes as the car sheet and as the map sheet. The parsers must never crash,
// hang or throw; a sheet they accept must answer every lookup within the sheets' sane ranges,
// and a sheet they refuse must say why in one line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/assets.h"
#include "fuzz/fuzz_require.h"
#include "game/profile/game_data_get.h"

using fuzz::require;
using game::GameDataGet;
using game::SheetLimits;

namespace {

void checkRefusal(const game::SheetError& e) {
  require(!e.problem.empty());
  require(e.Message().find('\n') == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A reader with no asset folder: the sheets under test are handed to it directly.
  static GameDataGet* reader = [] {
    engine::Assets::setRoot("/nonexistent-fuzz-assets");
    return new GameDataGet();
  }();

  game::SheetError error;
  auto cars = GameDataGet::ParseCarSheet(text, "cars.json", error);
  if (!cars) {
    checkRefusal(error);
  } else {
    reader->carInfoSet = std::move(cars);
    for (const auto& row : reader->carInfoSet->CarInfoConfigs) {
      require(row.carid >= 0 && row.carid <= SheetLimits::MaxCarId);
      require(!row.carname.empty() && row.carname.size() <= SheetLimits::MaxNameBytes);
    }
    for (int id = 0; id < 4; ++id) {
      game::CarData d = reader->GetCarInfoCoinOrDiaAndPrice(id);
      require(std::isfinite(d.price) && d.price >= 0);
      for (int level : {-1, 0, 1, 5, 1000}) {
        for (auto up : {reader->GetCarInfoSpeed(id, level), reader->GetCarInfoAcc(id, level),
                        reader->GetCarInfoBrake(id, level), reader->GetCarInfoNos(id, level)}) {
          require(std::isfinite(up.theValue) && up.price >= 0);
        }
      }
    }
    if (auto err = reader->CheckSheets(4)) checkRefusal(*err);
    reader->carInfoSet.reset();
  }

  auto maps = GameDataGet::ParseMapSheet(text, "maps.json", error);
  if (!maps) {
    checkRefusal(error);
  } else {
    reader->mapInfoSet = std::move(maps);
    for (int id = -1; id < 6; ++id) {
      game::MapData d = reader->GetMapInfoCoinOrDiaAndPrice(id);
      require(std::isfinite(d.price) && d.price >= 0);
    }
    reader->mapInfoSet.reset();
  }
  return 0;
}
