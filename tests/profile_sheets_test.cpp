// The configuration sheets: lookups at the edges of a car's level table, the unlock-type
// conversion, interleaved rows, the start-up check's messages, and the shipped sheets.
#include <sys/stat.h>

#include <functional>
#include <set>

#include "profile_fixture.h"

using game::GameDataGet;
using game::SheetError;

namespace profile_test {
namespace {

// A level is an index into the car's own rows in sheet order, not into the whole sheet. Indexes
// outside the table are clamped to its nearest end, so a stored level that is too high still gives
// a usable figure.
TEST_F(ProfileTest, LevelsAtOrPastTheLastRowReadTheLastRow) {
  GameDataGet data;
  // Car 1 has four rows (interleaved with car 2's): speeds 150, 160, 170, 180.
  ASSERT_EQ(data.GetCarInfos(1).size(), 4u);
  // With four rows the last index is 3: levels 4, 5 and 100 all read 180, and -1 reads the first
  // row, 150.
  const std::pair<int, float> cases[] = {{0, 150}, {1, 160}, {3, 180}, {4, 180}, {5, 180}, {100, 180}, {-1, 150}};
  for (auto [level, speed] : cases) EXPECT_FLOAT_EQ(data.GetCarInfoSpeed(1, level).theValue, speed) << level;
  game::CarUpData top = data.GetCarInfoSpeed(1, 3);
  EXPECT_EQ(top.coinDiamond, game::CoinDiamond::Diamond);
  EXPECT_EQ(top.price, 50);
  EXPECT_FLOAT_EQ(data.GetCarInfoBrake(1, 2).theValue, 11.0f);
  EXPECT_FLOAT_EQ(data.GetCarInfoAcc(1, 1).theValue, 6.5f);
  // The clamp holds for the other figures too: nos level 9 reads row 3.
  EXPECT_FLOAT_EQ(data.GetCarInfoNos(1, 9).theValue, 5.5f);
  EXPECT_EQ(data.GetCarInfoAcc(1, 2).price, 200);
  // Car 0's second row comes last in the sheet: still its level 1.
  EXPECT_FLOAT_EQ(data.GetCarInfoSpeed(0, 1).theValue, 150);
  EXPECT_EQ(data.GetCarInfoSpeed(0, 1).price, 300);
}

// The sheet holds the unlock type as a float and the conversion cuts the fraction off: 2.9 becomes
// 2 (Money) and 0.99 becomes 0 (Coin). Rounding would turn them into 3, which is no known type,
// and 1 (Ads). The price beside it keeps its fraction, as 7.5 shows.
TEST_F(ProfileTest, UnlockTypeDropsTheFraction) {
  writeSheets(carSheet({carRow(0, "A", 1.0f, 3, 0, 0, 140), carRow(1, "B", 2.9f, 7.5f, 0, 0, 140),
                        carRow(2, "C", 0.99f, 1200, 0, 0, 140)}),
              defaultMapSheet());
  GameDataGet data;
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(0).unLockType, game::UnLockType::Ads);
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(1).unLockType, game::UnLockType::Money);
  EXPECT_FLOAT_EQ(data.GetCarInfoCoinOrDiaAndPrice(1).price, 7.5f);
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(2).unLockType, game::UnLockType::Coin);
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(2).carName, "C");
  game::MapData map = data.GetMapInfoCoinOrDiaAndPrice(2);
  EXPECT_EQ(map.mapName, "City");
  EXPECT_EQ(map.unLockType, game::UnLockType::Ads);
  EXPECT_FLOAT_EQ(map.price, 2);
}

// An unknown id gives an empty list, an empty name or a value of 0 and does not fail. With maps 0
// to 3 in the sheet, 4 is the first index past the end and -1 the one before the start.
TEST_F(ProfileTest, LookupsOutsideTheSheetsAnswerEmptyRecords) {
  GameDataGet data;
  EXPECT_TRUE(data.GetCarInfos(42).empty());
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(42).carName, "");
  EXPECT_FLOAT_EQ(data.GetCarInfoSpeed(42, 0).theValue, 0);
  EXPECT_EQ(data.GetMapInfoCoinOrDiaAndPrice(4).mapName, "");
  EXPECT_EQ(data.GetMapInfoCoinOrDiaAndPrice(-1).mapName, "");
}

// Each broken sheet stops start-up with a message naming the file, the row and the field.
TEST_F(ProfileTest, BrokenSheetsAreReportedWithFileRowAndField) {
  // Both paths are relative to the assets folder, which is also how an error names its file.
  const std::string carFile = "sheets/CarInfoConfigSheetSerializableSet.json";
  const std::string mapFile = "sheets/MapInfoConfigSheetSerializableSet.json";
  std::string good = defaultCarSheet();
  std::string goodRow = carRow(0, "A", 0, 0, 0, 0, 140);
  // Builds a valid sheet of three cars and breaks one spot in it. rfind() takes the last match,
  // which lies in car 2's row, so the cases made this way expect row 2 when the fault belongs to a
  // row. The text searched for must match carRow()'s number format exactly; if it is not found,
  // the expectation prints it before replace() throws.
  auto replaced = [&](std::string from, std::string to) {
    std::string s = carSheet({goodRow, carRow(1, "B", 0, 0, 0, 0, 140), carRow(2, "C", 0, 0, 0, 0, 140)});
    size_t at = s.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // row counts from 0, and -1 means the problem belongs to no row, as with a file that cannot be
  // parsed. An empty field likewise means that no field is to blame.
  struct Case {
    const char* what;
    std::string cars, maps;
    std::string file;
    int row;
    std::string field;
    std::string problemHas;
  };
  // Neighbouring cases separate checks that look alike. 1e400 does not fit a double, so the whole
  // file is refused with row -1, while 1e6 parses and fails the speed range in row 2. A price of
  // 2e8 fits a 32-bit integer but passes the limit of 100000000 coins; 3e9 does not fit at all and
  // gets another message. 18446744073709551615 is the largest unsigned 64-bit number and would
  // turn into -1 if cast to a signed one. Of 101 rows for one car, the row at index 100 is the
  // first too many.
  const Case cases[] = {
      {"empty car sheet", "  \n", defaultMapSheet(), carFile, -1, "", "empty"},
      {"not JSON", "{\"CarInfoConfigs\": [\n  {\"carid\": 0,,}\n]}", defaultMapSheet(), carFile, -1, "", "line 2"},
      {"no row list", "{\"Cars\": []}", defaultMapSheet(), carFile, -1, "CarInfoConfigs", "missing"},
      {"row list not a list", "{\"CarInfoConfigs\": 3}", defaultMapSheet(), carFile, -1, "CarInfoConfigs", "list"},
      {"row not an object", carSheet({goodRow, "7"}), defaultMapSheet(), carFile, 1, "", "object"},
      {"text car id", replaced("\"carid\": 2", "\"carid\": \"2\""), defaultMapSheet(), carFile, 2, "carid",
       "whole number"},
      {"negative car id", replaced("\"carid\": 2", "\"carid\": -2"), defaultMapSheet(), carFile, 2, "carid", "range"},
      {"missing name", replaced("\"carname\": \"C\", ", ""), defaultMapSheet(), carFile, 2, "carname", "missing"},
      {"short price", replaced("\"price\": [0.000000, 0.000000]", "\"price\": [0]"), defaultMapSheet(), carFile, 2,
       "price", "at least 2"},
      {"unknown unlock type", replaced("\"price\": [0.000000, 0.000000]", "\"price\": [3, 0]"), defaultMapSheet(),
       carFile, 2, "price", "unlock type"},
      {"short speed level", replaced("\"carMaxSpeed\": [0.000000, 0.000000, 140.000000]", "\"carMaxSpeed\": [0, 0]"),
       defaultMapSheet(), carFile, 2, "carMaxSpeed", "at least 3"},
      {"fractional brake", replaced("\"carBrake\": [0, 0, 8]", "\"carBrake\": [0, 0, 8.5]"), defaultMapSheet(),
       carFile, 2, "carBrake", "whole numbers"},
      {"unknown currency", replaced("\"carNos\": [0,", "\"carNos\": [2,"), defaultMapSheet(), carFile, 2,
       "carNos", "currency"},
      {"negative upgrade price", replaced("\"carAcc\": [0, 0.000000", "\"carAcc\": [0, -5"), defaultMapSheet(),
       carFile, 2, "carAcc", "upgrade price"},
      // Every figure has a sane range.
      {"a number too large for a double", replaced("140.000000]", "1e400]"), defaultMapSheet(), carFile, -1, "",
       "too large"},
      {"a top speed of a million km/h", replaced("140.000000]", "1e6]"), defaultMapSheet(), carFile, 2,
       "carMaxSpeed", "from 30 to 500 km/h"},
      {"no top speed", replaced("140.000000]", "0]"), defaultMapSheet(), carFile, 2, "carMaxSpeed", "from 30"},
      {"an hour of nitro", replaced("3.000000]", "3600]"), defaultMapSheet(), carFile, 2, "carNos",
       "from 0 to 120 seconds"},
      {"a brake of a thousand", replaced("\"carBrake\": [0, 0, 8]", "\"carBrake\": [0, 0, 1000]"),
       defaultMapSheet(), carFile, 2, "carBrake", "from 1 to 100"},
      {"an unlock price past any balance", replaced("\"price\": [0.000000, 0.000000]", "\"price\": [0, 2e8]"),
       defaultMapSheet(), carFile, 2, "price", "0 to 100000000 coins"},
      {"a price past the store's integers", replaced("\"price\": [0.000000, 0.000000]", "\"price\": [0, 3e9]"),
       defaultMapSheet(), carFile, 2, "price", "out of range"},
      {"five thousand videos", replaced("\"price\": [0.000000, 0.000000]", "\"price\": [1, 5000]"),
       defaultMapSheet(), carFile, 2, "price", "0 to 1000 videos"},
      {"a car id past any roster", replaced("\"carid\": 2", "\"carid\": 5000"), defaultMapSheet(), carFile, 2,
       "carid", "range"},
      {"a huge unsigned car id", replaced("\"carid\": 2", "\"carid\": 18446744073709551615"), defaultMapSheet(),
       carFile, 2, "carid", "range"},
      {"a name too long to show", replaced("\"carname\": \"C\"", "\"carname\": \"" + std::string(65, 'C') + "\""),
       defaultMapSheet(), carFile, 2, "carname", "longer than 64 bytes"},
      {"a name with a line break", replaced("\"carname\": \"C\"", "\"carname\": \"C\\nD\""), defaultMapSheet(),
       carFile, 2, "carname", "control character"},
      {"a car of 101 levels", carSheet(std::vector<std::string>(101, goodRow)), defaultMapSheet(), carFile, 100,
       "carid", "more than 100 rows"},
      {"car template without rows", carSheet({goodRow, carRow(2, "C", 0, 0, 0, 0, 140)}), defaultMapSheet(), carFile,
       -1, "carid", "no row for car 1"},
      {"missing map sheet", good, "", mapFile, -1, "", "missing"},
      {"three maps", good, mapSheet({{"A", {0, 0}}, {"B", {0, 0}}, {"C", {0, 0}}}), mapFile, 3, "MapInfoConfigs",
       "no row for map 3"},
      {"map without name", good,
       "{\"MapInfoConfigs\": [{\"locktype\": [0, 0]}, {\"scene_name\": \"B\", \"locktype\": [0, 0]}]}", mapFile, 0,
       "scene_name", "missing"},
      {"map with a text price", good,
       "{\"MapInfoConfigs\": [{\"scene_name\": \"A\", \"locktype\": [2, 0]},"
       " {\"scene_name\": \"B\", \"locktype\": [0, \"x\"]}]}",
       mapFile, 1, "locktype", "numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sheets are written again for each case, so the damage of the case before is gone.
    writeSheets(c.cars, c.maps);
    // An empty maps string stands for a missing file, not an empty one, so the file is taken away
    // after the write. The empty car sheet is a separate case made of blanks.
    if (c.maps.empty()) fs::remove(dir / "assets" / mapFile);
    GameDataGet data;
    // The argument is the number of cars that need rows, here ids 0 to 2. A sheet with only cars 0
    // and 2 therefore fails for car 1.
    auto err = data.CheckSheets(3);
    // This must be an ASSERT, because the lines below read through err.
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file, c.file);
    EXPECT_EQ(err->row, c.row);
    EXPECT_EQ(err->field, c.field);
    EXPECT_NE(err->problem.find(c.problemHas), std::string::npos) << err->problem;
    std::string msg = err->Message();
    EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    // A row of -1 has no place in the text, so the message is searched for a row only when there
    // is one. The field is treated the same way.
    if (c.row >= 0) {
      EXPECT_NE(msg.find("row " + std::to_string(c.row)), std::string::npos) << msg;
    }
    if (!c.field.empty()) {
      EXPECT_NE(msg.find("\"" + c.field + "\""), std::string::npos) << msg;
    }
    EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
  }
}

// A sheet that is not a plain file is reported as what it is, at once: reading a pipe with no
// writer must not hang the start.
TEST_F(ProfileTest, ASheetThatIsNotAFileIsNamedForWhatItIs) {
  const fs::path sheet = dir / "assets" / "sheets" / "CarInfoConfigSheetSerializableSet.json";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string problemHas;
  };
  // The lambdas put something in the sheet's place after the loop has cleared it; for the missing
  // file, clearing is all that is needed. The two-megabyte file starts with valid JSON and is
  // padded with 2097152 spaces, so only its size can be the reason to refuse it. An ASSERT inside
  // a lambda leaves just the lambda, not the test.
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(sheet); }, "is a folder"},
      {"a pipe with no writer", [&] { ASSERT_EQ(mkfifo(sheet.c_str(), 0644), 0); }, "not a regular file"},
      {"a file of two megabytes",
       [&] { std::ofstream(sheet) << "{\"CarInfoConfigs\": []}" << std::string(2 << 20, ' '); }, "too large"},
      {"a missing file", [] {}, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all() is needed because the path may hold a file, a folder or a pipe from the case
    // before. mkfifo() fails on an existing path, and opening a leftover pipe for writing would
    // block with no reader at the other end.
    fs::remove_all(sheet);
    c.make();
    GameDataGet data;
    auto err = data.CheckSheets(3);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->file, "sheets/CarInfoConfigSheetSerializableSet.json");
    EXPECT_NE(err->problem.find(c.problemHas), std::string::npos) << err->problem;
  }
}

// Only the sheet check is run here, not startServices(). Coins are stored beforehand, so the test
// can tell an untouched profile from one that has been given first-start values.
TEST_F(ProfileTest, ABrokenSheetStopsStartUpWithoutTouchingTheProfile) {
  writeSheets("{\"CarInfoConfigs\": [", defaultMapSheet());
  store->setInt("STR_COINS", 777);
  store->flush();
  // The pointer is not kept, because the object is reached through GameDataGet::Instance from here
  // on.
  new GameDataGet();
  ASSERT_TRUE(GameDataGet::Instance->CheckSheets(3).has_value());
  // No half-read sheet stays behind after a failed check. The lookup further down depends on this
  // to read the file again.
  EXPECT_EQ(GameDataGet::Instance->carInfoSet, nullptr);
  EXPECT_FALSE(store->hasKey("C.active0"));
  EXPECT_FALSE(store->hasKey("STR_MAPLOCKED0"));
  EXPECT_EQ(store->getInt("STR_COINS"), 777);
  // A later lookup tries the file again, so a mended sheet is picked up.
  writeSheets(defaultCarSheet(), defaultMapSheet());
  // The lookup comes before the second CheckSheets(), so it has to load the mended file by itself
  // and on the same object.
  EXPECT_EQ(GameDataGet::Instance->GetCarInfos(1).size(), 4u);
  EXPECT_FALSE(GameDataGet::Instance->CheckSheets(3).has_value());
}

TEST(ShippedSheets, LoadAndCoverEveryCarAndMap) {
  // This test has no fixture to look after the assets folder, so it remembers the current root and
  // puts it back at the end for the tests that follow.
  fs::path saved = engine::Assets::root();
  engine::Assets::setRoot("assets");  // the build folder's link to the repo's assets
  GameDataGet data;
  const int cars = 10;
  auto err = data.CheckSheets(cars);
  // The streamed text is evaluated only when the expectation fails, so Message() is not called on
  // an empty err.
  EXPECT_FALSE(err.has_value()) << err->Message();
  int adsCars = 0, coinCars = 0, moneyCars = 0, diamondLevels = 0;
  for (int id = 0; id < cars; ++id) {
    auto rows = data.GetCarInfos(id);
    // Two rows are the least that give one upgrade. With a single row the loop over levels below
    // would check nothing.
    ASSERT_GE(rows.size(), 2u) << "car " << id << " has upgrades";
    game::CarData d = data.GetCarInfoCoinOrDiaAndPrice(id);
    EXPECT_FALSE(d.carName.empty());
    // The comparison counts as 0 or 1, so each sum is the number of cars with that unlock type.
    adsCars += d.unLockType == game::UnLockType::Ads;
    coinCars += d.unLockType == game::UnLockType::Coin;
    moneyCars += d.unLockType == game::UnLockType::Money;
    // Starts at 1 because level 0 is what the car comes with: it is not bought, so its currency
    // does not matter, and it has no lower level to be compared with.
    for (size_t lv = 1; lv < rows.size(); ++lv) {
      for (auto up : {data.GetCarInfoSpeed(id, lv), data.GetCarInfoAcc(id, lv), data.GetCarInfoBrake(id, lv),
                      data.GetCarInfoNos(id, lv)})
        diamondLevels += up.coinDiamond == game::CoinDiamond::Diamond;
      EXPECT_GT(data.GetCarInfoSpeed(id, lv).theValue, data.GetCarInfoSpeed(id, lv - 1).theValue)
          << "every speed upgrade is felt, car " << id;
    }
  }
  // The sheets must contain at least one car of each unlock type and one upgrade sold for
  // diamonds. The exact numbers are left open, so the sheets can be rebalanced without touching
  // the test.
  EXPECT_GT(adsCars, 0);
  EXPECT_GT(coinCars, 0);
  EXPECT_GT(moneyCars, 0);
  EXPECT_GT(diamondLevels, 0);
  EXPECT_EQ(data.GetCarInfoCoinOrDiaAndPrice(6).carName, "Voriza") << "named by the seventh sign-in reward";
  // A set drops duplicates, so two maps of the same name would leave 3 entries instead of 4.
  std::set<std::string> names;
  for (int id = 0; id < 4; ++id) names.insert(data.GetMapInfoCoinOrDiaAndPrice(id).mapName);
  EXPECT_EQ(names.size(), 4u) << "distinct map names";
  engine::Assets::setRoot(saved);
}

}  // namespace
}  // namespace profile_test
