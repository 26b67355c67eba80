/*
 * Turns the text of the car and map sheets into typed rows and answers lookups from them.
 * InitCarInfo and InitMapInfo go through loadSheet, which reads the file and passes its text to a
 * parser; the parser checks each row with a Reader before keeping it, so one fault rejects the
 * whole sheet. The lookups call the same Init functions first, so a sheet that failed is tried
 * again and a loaded one is reused. They index row lists and cast entries to enums with no checks
 * of their own, relying on those made during parsing. CheckSheets adds the coverage checks, which
 * need the number of cars and maps.
 */
#include "game/profile/game_data_get.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"

namespace game {

GameDataGet* GameDataGet::Instance = nullptr;

using nlohmann::json;

// Row numbers count from 0, so row 0 is a real row and only negative values leave the row out. A
// missing carid in the fourth row ends as: , row 3, field "carid": missing.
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

  // Returns false in every case, so a check can record its fault and leave in one return
  // statement.
  bool fail(int row, std::string field, std::string problem) {
    error_ = SheetError{file_, row, std::move(field), std::move(problem)};
    return false;
  }

  bool parse(const std::string& text, json& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return fail(-1, "", "the file is empty");
    try {
      out = json::parse(text);
    } catch (const json::parse_error& e) {
      // The parser's byte position counts from 1 while lineAndColumn takes an offset from 0, hence
      // the minus one; a position of 0 stays 0 rather than wrapping round.
      std::string where = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
      return fail(-1, "", "not valid JSON at " + where);
    } catch (const json::out_of_range&) {
      return fail(-1, "", "holds a number too large to read");
    } catch (const std::exception&) {
      return fail(-1, "", "cannot be read as JSON");
    }
    return true;
  }

  bool rows(const json& doc, const char* listName, const json*& list) {
    if (!doc.is_object()) return fail(-1, "", "expected a JSON object holding \"" + std::string(listName) + "\"");
    auto it = doc.find(listName);
    if (it == doc.end()) return fail(-1, listName, "missing");
    if (!it->is_array()) return fail(-1, listName, "expected a list of rows");
    // The list points into doc, so it is valid only while the caller keeps doc alive and
    // unchanged.
    list = &*it;
    return true;
  }

  bool rowObject(const json& row, int i) {
    if (!row.is_object()) return fail(i, "", "expected an object");
    return true;
  }

  // A field that is absent and not required leaves out untouched, so the caller's default stands.
  // A number written as 3.0 is refused, because JSON parsing stores it as floating point.
  bool integer(const json& row, int i, const char* name, int& out, bool required, int min = INT32_MIN,
               int max = INT32_MAX) {
    auto it = row.find(name);
    if (it == row.end()) return required ? fail(i, name, "missing") : true;
    if (!it->is_number_integer()) return fail(i, name, "expected a whole number");
    // Tested before the conversion to long long, where a huge unsigned value would turn negative:
    // 18446744073709551615 would become -1 and be misread as a small number.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(max))
      return fail(i, name, "out of range (at most " + std::to_string(max) + ")");
    long long v = it->get<long long>();
    if (v < min || v > max)
      return fail(i, name, "out of range (" + std::to_string(v) + "; from " + std::to_string(min) + " to " +
                               std::to_string(max) + ")");
    out = static_cast<int>(v);
    return true;
  }

  // A name shown on screen: not empty, not too long, no control characters.
  bool text(const json& row, int i, const char* name, std::string& out) {
    auto it = row.find(name);
    if (it == row.end()) return fail(i, name, "missing");
    if (!it->is_string()) return fail(i, name, "expected a text");
    out = it->get<std::string>();
    if (out.empty()) return fail(i, name, "empty");
    if (out.size() > SheetLimits::MaxNameBytes)
      return fail(i, name, "longer than " + std::to_string(SheetLimits::MaxNameBytes) + " bytes");
    // The bytes are read as unsigned because UTF-8 text has bytes of 0x80 and above; as signed
    // chars they would be negative and fail the c < 0x20 test.
    for (unsigned char c : out)
      if (c < 0x20 || c == 0x7f) return fail(i, name, "holds a control character");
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

  // [0] an UnLockType (fraction dropped), [1] its price: coins, or videos to watch.
  bool unlockTerms(int i, const char* name, const std::vector<float>& v) {
    // The bounds are open because the later cast drops the fraction toward zero: -0.5 becomes 0
    // and 2.9 becomes 2, both valid types, while -1 and 3 would not be. Needs at least two
    // entries, so numbers must have passed first.
    if (v[0] <= -1 || v[0] >= 3) return fail(i, name, "entry 0 must be an unlock type: 0 coins, 1 videos, 2 owned");
    const bool videos = static_cast<int>(v[0]) == static_cast<int>(UnLockType::Ads);
    const double most = videos ? SheetLimits::MaxVideos : SheetLimits::MaxCoinPrice;
    if (v[1] < 0 || v[1] > most)
      return fail(i, name, std::string("entry 1 (the unlock price) must be from 0 to ") + shortest(most) +
                               (videos ? " videos" : " coins"));
    return true;
  }

  // [0] a CoinDiamond, [1] the upgrade's price in coins, [2] the figure's value within [lo, hi].
  template <class T>
  bool level(int i, const char* name, const std::vector<T>& v, double lo, double hi, const char* unit) {
    // The same truncation applies here, so anything strictly between -1 and 2 becomes 0 or 1.
    // Needs three entries, which numbers guarantees when it runs first.
    if (v[0] <= -1 || v[0] >= 2) return fail(i, name, "entry 0 must be a currency: 0 coins, 1 diamonds");
    if (v[1] < 0 || v[1] > SheetLimits::MaxCoinPrice)
      return fail(i, name, "entry 1 (the upgrade price) must be from 0 to " + shortest(SheetLimits::MaxCoinPrice) +
                               " coins");
    if (!(v[2] >= lo && v[2] <= hi))
      return fail(i, name, "entry 2 (the value) must be from " + shortest(lo) + " to " + shortest(hi) + " " + unit);
    return true;
  }

  // Drops trailing zeros that std::to_string would print: 0.5 gives "0.5" and 1.0e8 gives
  // "100000000". Ten significant digits keep the largest price limit out of exponent form.
  static std::string shortest(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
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
  if (list->size() > SheetLimits::MaxRows) {
    r.fail(-1, "CarInfoConfigs", "more than " + std::to_string(SheetLimits::MaxRows) + " rows");
    return nullptr;
  }
  auto set = std::make_unique<CarInfoConfigSheetSerializableSet>();
  std::map<int, int> levels;  // rows so far, by car
  for (size_t n = 0; n < list->size(); ++n) {
    const json& j = (*list)[n];
    int i = static_cast<int>(n);
    CarInfoConfigSheet row;
    // The order matters: || stops at the first fault, so unlockTerms and level run only after
    // numbers has proved their list long enough to index. A row that fails is never added, and
    // returning null drops the rows already read.
    if (!r.rowObject(j, i) || !r.integer(j, i, "objid", row.objid, false) ||
        !r.integer(j, i, "carid", row.carid, true, 0, SheetLimits::MaxCarId) ||
        !r.text(j, i, "carname", row.carname) || !r.numbers(j, i, "price", 2, row.price, false) ||
        !r.unlockTerms(i, "price", row.price) || !r.numbers(j, i, "carMaxSpeed", 3, row.carMaxSpeed, false) ||
        !r.level(i, "carMaxSpeed", row.carMaxSpeed, SheetLimits::MinTopSpeed, SheetLimits::MaxTopSpeed, "km/h") ||
        !r.numbers(j, i, "carAcc", 3, row.carAcc, false) ||
        !r.level(i, "carAcc", row.carAcc, SheetLimits::MinAcc, SheetLimits::MaxAcc, "m/s\u00b2") ||
        !r.numbers(j, i, "carBrake", 3, row.carBrake, true) ||
        !r.level(i, "carBrake", row.carBrake, SheetLimits::MinBrake, SheetLimits::MaxBrake, "m/s\u00b2") ||
        !r.numbers(j, i, "carNos", 3, row.carNos, false) ||
        !r.level(i, "carNos", row.carNos, 0, SheetLimits::MaxNitro, "seconds"))
      return nullptr;
    // Counts per car id, so the rows of one car need not be adjacent. The 101st row of a car is
    // the one reported.
    if (++levels[row.carid] > SheetLimits::MaxLevelsPerCar) {
      r.fail(i, "carid", "car " + std::to_string(row.carid) + " has more than " +
                             std::to_string(SheetLimits::MaxLevelsPerCar) + " rows");
      return nullptr;
    }
    set->CarInfoConfigs.push_back(std::move(row));
  }
  return set;
}

// An empty list parses successfully here; CheckSheets is what notices too few maps. The optional
// mapid is not compared with the row's position, and lookups go by position.
std::unique_ptr<MapInfoConfigSheetSerializableSet> GameDataGet::ParseMapSheet(const std::string& text,
                                                                              const std::string& file,
                                                                              SheetError& error) {
  Reader r(file, error);
  json doc;
  const json* list = nullptr;
  if (!r.parse(text, doc) || !r.rows(doc, "MapInfoConfigs", list)) return nullptr;
  if (list->size() > SheetLimits::MaxRows) {
    r.fail(-1, "MapInfoConfigs", "more than " + std::to_string(SheetLimits::MaxRows) + " rows");
    return nullptr;
  }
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
  // Loading does not stop construction when a sheet fails: the fault is kept in carError_ or
  // mapError_ until CheckSheets returns it.
  Instance = this;
  InitCarInfo();
  InitMapInfo();
}

GameDataGet::~GameDataGet() {
  // Clears the pointer only if it still refers to this object, so destroying an older instance
  // leaves a newer one registered.
  if (Instance == this) Instance = nullptr;
}

namespace {
template <class Set, class Parse>
void loadSheet(const char* name, std::unique_ptr<Set>& slot, std::optional<SheetError>& err, Parse parse) {
  // A filled slot is never replaced, which keeps pointers to its rows valid across later lookups.
  // After a failure the slot is still null, so the next call reads the file again, and a success
  // then clears the old error.
  if (slot) return;
  std::string file = GameDataGet::SheetFile(name);
  std::string whyNot;
  auto text = engine::Assets::readText(file, whyNot, SheetLimits::MaxFileBytes);
  if (!text) {
    err = SheetError{file, -1, "", whyNot + " (in the asset folder " + engine::Assets::root().string() + ")"};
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
  // A negative count is raised to 0, since converted to the vector's unsigned size it would become
  // enormous. Rows for car ids at or past the count are skipped below, and the parser has already
  // refused negative ids, so each index is in range.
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
  // The row count is also the first missing map: with 3 rows, maps 0 to 2 exist and the error
  // names row 3 and map 3. Rows beyond MapCount are accepted.
  int maps = static_cast<int>(mapInfoSet->MapInfoConfigs.size());
  if (maps < MapCount)
    return SheetError{SheetFile(MapSheetName), maps, "MapInfoConfigs",
                      "no row for map " + std::to_string(maps) + "; maps 0 to " + std::to_string(MapCount - 1) +
                          " each need a row, in order"};
  return std::nullopt;
}

// Scans the whole sheet on each call. The pointers refer to rows inside carInfoSet, so they must
// not be used after that set is replaced or its list changes.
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
  // An unknown car or an unloaded sheet gives an empty name, type Coin and price 0, so a price of
  // 0 alone does not prove that the car exists.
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
  // For a car with 5 rows, level 7 reads row 4 and level -1 reads row 0. The empty check above
  // must come first, because size() - 1 would wrap round on an empty list.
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
  // Unlike a car level, a map id out of range is not clamped: it gives the empty record, as does a
  // sheet that could not be loaded.
  if (!mapInfoSet || mapid < 0 || mapid >= static_cast<int>(mapInfoSet->MapInfoConfigs.size())) return d;
  const auto& r = mapInfoSet->MapInfoConfigs[mapid];
  d.mapName = r.scene_name;
  d.unLockType = static_cast<UnLockType>(static_cast<int>(r.locktype[0]));
  d.price = r.locktype[1];
  return d;
}

}  // namespace game
