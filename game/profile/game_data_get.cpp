#include "game/profile/game_data_get.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"

namespace game {

GameDataGet* GameDataGet::Instance = nullptr;

using nlohmann::json;

std::string SheetError::Message() const {
  std::string m = "configuration sheet " + file;
  if (row >= 0) m += ", row " + std::to_string(row);
  if (!field.empty()) m += ", field \"" + field + "\"";
  m += ": " + problem;
  return m;
}

namespace {

// Line and column (from 1) of a byte offset, for parse errors.
std::string lineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Walks one sheet, recording the first fault. Every check returns false on a fault so callers
// can stop at once.
class Reader {
 public:
  Reader(std::string file, SheetError& error) : file_(std::move(file)), error_(error) {}

  bool fail(int row, std::string field, std::string problem) {
    error_ = SheetError{file_, row, std::move(field), std::move(problem)};
    return false;
  }

  bool parse(const std::string& text, json& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return fail(-1, "", "the file is empty");
    try {
      out = json::parse(text);
    } catch (const json::parse_error& e) {
      std::string where = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
      return fail(-1, "", "not valid JSON at " + where);
    }
    return true;
  }

  bool rows(const json& doc, const char* listName, const json*& list) {
    if (!doc.is_object()) return fail(-1, "", "expected a JSON object holding \"" + std::string(listName) + "\"");
    auto it = doc.find(listName);
    if (it == doc.end()) return fail(-1, listName, "missing");
    if (!it->is_array()) return fail(-1, listName, "expected a list of rows");
    list = &*it;
    return true;
  }

  bool rowObject(const json& row, int i) {
    if (!row.is_object()) return fail(i, "", "expected an object");
    return true;
  }

  bool integer(const json& row, int i, const char* name, int& out, bool required, int min = INT32_MIN) {
    auto it = row.find(name);
    if (it == row.end()) return required ? fail(i, name, "missing") : true;
    if (!it->is_number_integer()) return fail(i, name, "expected a whole number");
    long long v = it->get<long long>();
    if (v < min || v > INT32_MAX) return fail(i, name, "out of range (" + std::to_string(v) + ")");
    out = static_cast<int>(v);
    return true;
  }

  bool text(const json& row, int i, const char* name, std::string& out) {
    auto it = row.find(name);
    if (it == row.end()) return fail(i, name, "missing");
    if (!it->is_string()) return fail(i, name, "expected a text");
    out = it->get<std::string>();
    if (out.empty()) return fail(i, name, "empty");
    return true;
  }

  // A list of at least `count` numbers; whole numbers only when asked.
  template <class T>
  bool numbers(const json& row, int i, const char* name, size_t count, std::vector<T>& out, bool whole) {
    auto it = row.find(name);
    if (it == row.end()) return fail(i, name, "missing");
    std::string need = "expected a list of at least " + std::to_string(count) + (whole ? " whole numbers" : " numbers");
    if (!it->is_array() || it->size() < count) return fail(i, name, need);
    out.clear();
    for (const auto& v : *it) {
      if (whole ? !v.is_number_integer() : !v.is_number()) return fail(i, name, need);
      double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1e9) return fail(i, name, "value out of range");
      out.push_back(static_cast<T>(d));
    }
    return true;
  }

  // [0] an UnLockType (fraction dropped), [1] a price of 0 or more.
  bool unlockTerms(int i, const char* name, const std::vector<float>& v) {
    int type = static_cast<int>(v[0]);
    if (type < 0 || type > 2) return fail(i, name, "entry 0 must be an unlock type: 0 coins, 1 videos, 2 owned");
    if (v[1] < 0) return fail(i, name, "entry 1 (the unlock price) must not be negative");
    return true;
  }

  // [0] a CoinDiamond, [1] a price of 0 or more, [2] the figure's value.
  template <class T>
  bool level(int i, const char* name, const std::vector<T>& v, bool allowZero) {
    int currency = static_cast<int>(v[0]);
    if (currency < 0 || currency > 1) return fail(i, name, "entry 0 must be a currency: 0 coins, 1 diamonds");
    if (v[1] < 0) return fail(i, name, "entry 1 (the upgrade price) must not be negative");
    if (allowZero ? v[2] < 0 : v[2] <= 0)
      return fail(i, name, std::string("entry 2 (the value) must be ") + (allowZero ? "0 or more" : "more than 0"));
    return true;
  }

 private:
  std::string file_;
  SheetError& error_;
};

}  // namespace

std::string GameDataGet::SheetFile(const char* sheetName) { return std::string("sheets/") + sheetName + ".json"; }

std::unique_ptr<CarInfoConfigSheetSerializableSet> GameDataGet::ParseCarSheet(const std::string& text,
                                                                              const std::string& file,
                                                                              SheetError& error) {
  Reader r(file, error);
  json doc;
  const json* list = nullptr;
  if (!r.parse(text, doc) || !r.rows(doc, "CarInfoConfigs", list)) return nullptr;
  auto set = std::make_unique<CarInfoConfigSheetSerializableSet>();
  for (size_t n = 0; n < list->size(); ++n) {
    const json& j = (*list)[n];
    int i = static_cast<int>(n);
    CarInfoConfigSheet row;
    if (!r.rowObject(j, i) || !r.integer(j, i, "objid", row.objid, false) ||
        !r.integer(j, i, "carid", row.carid, true, 0) || !r.text(j, i, "carname", row.carname) ||
        !r.numbers(j, i, "price", 2, row.price, false) || !r.unlockTerms(i, "price", row.price) ||
        !r.numbers(j, i, "carMaxSpeed", 3, row.carMaxSpeed, false) ||
        !r.level(i, "carMaxSpeed", row.carMaxSpeed, false) || !r.numbers(j, i, "carAcc", 3, row.carAcc, false) ||
        !r.level(i, "carAcc", row.carAcc, false) || !r.numbers(j, i, "carBrake", 3, row.carBrake, true) ||
        !r.level(i, "carBrake", row.carBrake, false) || !r.numbers(j, i, "carNos", 3, row.carNos, false) ||
        !r.level(i, "carNos", row.carNos, true))
      return nullptr;
    set->CarInfoConfigs.push_back(std::move(row));
  }
  return set;
}

std::unique_ptr<MapInfoConfigSheetSerializableSet> GameDataGet::ParseMapSheet(const std::string& text,
                                                                              const std::string& file,
                                                                              SheetError& error) {
  Reader r(file, error);
  json doc;
  const json* list = nullptr;
  if (!r.parse(text, doc) || !r.rows(doc, "MapInfoConfigs", list)) return nullptr;
  auto set = std::make_unique<MapInfoConfigSheetSerializableSet>();
  for (size_t n = 0; n < list->size(); ++n) {
    const json& j = (*list)[n];
    int i = static_cast<int>(n);
    MapInfoConfigSheet row;
    if (!r.rowObject(j, i) || !r.integer(j, i, "mapid", row.mapid, false) ||
        !r.text(j, i, "scene_name", row.scene_name) || !r.numbers(j, i, "locktype", 2, row.locktype, false) ||
        !r.unlockTerms(i, "locktype", row.locktype))
      return nullptr;
    set->MapInfoConfigs.push_back(std::move(row));
  }
  return set;
}

GameDataGet::GameDataGet() {
  Instance = this;
  InitCarInfo();
  InitMapInfo();
}

GameDataGet::~GameDataGet() {
  if (Instance == this) Instance = nullptr;
}

namespace {
template <class Set, class Parse>
void loadSheet(const char* name, std::unique_ptr<Set>& slot, std::optional<SheetError>& err, Parse parse) {
  if (slot) return;
  std::string file = GameDataGet::SheetFile(name);
  auto text = engine::Assets::readText(file);
  if (!text) {
    err = SheetError{file, -1, "", "the file is missing from the asset folder " + engine::Assets::root().string()};
    return;
  }
  SheetError e;
  slot = parse(*text, file, e);
  if (slot)
    err.reset();
  else
    err = e;
}
}  // namespace

void GameDataGet::InitCarInfo() { loadSheet(CarSheetName, carInfoSet, carError_, &ParseCarSheet); }

void GameDataGet::InitMapInfo() { loadSheet(MapSheetName, mapInfoSet, mapError_, &ParseMapSheet); }

std::optional<SheetError> GameDataGet::CheckSheets(int carTemplateCount) {
  InitCarInfo();
  if (!carInfoSet) return carError_;
  std::vector<int> rowsPerCar(std::max(carTemplateCount, 0), 0);
  for (const auto& row : carInfoSet->CarInfoConfigs)
    if (row.carid < carTemplateCount) ++rowsPerCar[row.carid];
  for (int id = 0; id < carTemplateCount; ++id) {
    if (rowsPerCar[id] == 0)
      return SheetError{SheetFile(CarSheetName), -1, "carid",
                        "no row for car " + std::to_string(id) + "; the game has " + std::to_string(carTemplateCount) +
                            " car templates, so cars 0 to " + std::to_string(carTemplateCount - 1) +
                            " each need at least one row"};
  }
  InitMapInfo();
  if (!mapInfoSet) return mapError_;
  int maps = static_cast<int>(mapInfoSet->MapInfoConfigs.size());
  if (maps < MapCount)
    return SheetError{SheetFile(MapSheetName), maps, "MapInfoConfigs",
                      "no row for map " + std::to_string(maps) + "; maps 0 to " + std::to_string(MapCount - 1) +
                          " each need a row, in order"};
  return std::nullopt;
}

std::vector<const CarInfoConfigSheet*> GameDataGet::GetCarInfos(int carid) {
  InitCarInfo();
  std::vector<const CarInfoConfigSheet*> out;
  if (!carInfoSet) return out;
  for (const auto& row : carInfoSet->CarInfoConfigs)
    if (row.carid == carid) out.push_back(&row);
  return out;
}

CarData GameDataGet::GetCarInfoCoinOrDiaAndPrice(int carid) {
  auto rows = GetCarInfos(carid);
  CarData d;
  if (rows.empty()) return d;
  const auto& r = *rows.front();
  d.unLockType = static_cast<UnLockType>(static_cast<int>(r.price[0]));
  d.price = r.price[1];
  d.carName = r.carname;
  return d;
}

const CarInfoConfigSheet* GameDataGet::RowAt(int carid, int level) {
  auto rows = GetCarInfos(carid);
  if (rows.empty()) return nullptr;
  size_t i = level < 0 ? 0 : std::min(static_cast<size_t>(level), rows.size() - 1);
  return rows[i];
}

namespace {
template <class T>
CarUpData upData(const std::vector<T>& v) {
  CarUpData d;
  d.coinDiamond = static_cast<CoinDiamond>(static_cast<int>(v[0]));
  d.price = static_cast<int>(v[1]);
  d.theValue = static_cast<float>(v[2]);
  return d;
}
}  // namespace

CarUpData GameDataGet::GetCarInfoSpeed(int carid, int level) {
  auto* r = RowAt(carid, level);
  return r ? upData(r->carMaxSpeed) : CarUpData{};
}

CarUpData GameDataGet::GetCarInfoAcc(int carid, int level) {
  auto* r = RowAt(carid, level);
  return r ? upData(r->carAcc) : CarUpData{};
}

CarUpData GameDataGet::GetCarInfoBrake(int carid, int level) {
  auto* r = RowAt(carid, level);
  return r ? upData(r->carBrake) : CarUpData{};
}

CarUpData GameDataGet::GetCarInfoNos(int carid, int level) {
  auto* r = RowAt(carid, level);
  return r ? upData(r->carNos) : CarUpData{};
}

MapData GameDataGet::GetMapInfoCoinOrDiaAndPrice(int mapid) {
  InitMapInfo();
  MapData d;
  if (!mapInfoSet || mapid < 0 || mapid >= static_cast<int>(mapInfoSet->MapInfoConfigs.size())) return d;
  const auto& r = mapInfoSet->MapInfoConfigs[mapid];
  d.mapName = r.scene_name;
  d.unLockType = static_cast<UnLockType>(static_cast<int>(r.locktype[0]));
  d.price = r.locktype[1];
  return d;
}

}  // namespace game
