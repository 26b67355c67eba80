// The game's settings file: every value that is not of its field's kind or range keeps the
// field's default with one line saying so, and a file that cannot be read as an object of
// settings (a folder, a pipe, a huge file, a JSON list) gives the defaults and says what it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "game/services/game_settings.h"

namespace {

namespace fs = std::filesystem;
using game::GameSettings;

// Feeds settings to the game in two ways, as text through parse() and as a real file through
// load(), and checks both the resulting values and the list of problems. Neither way throws on bad
// input: the caller gets usable settings, and each fault adds one line to the list it passed in.
// Expected defaults come from a default-constructed GameSettings, so the tests follow the defaults
// when these change.
GameSettings parsed(const std::string& text, std::vector<std::string>& problems) {
  return GameSettings::parse(text, "game_settings.json", problems);
}

// Each case holds exactly one fault, so one problem is expected, and holds() checks what the
// faulty value turned into.
TEST(GameSettingsFile, AValueOfTheWrongKindOrRangeKeepsItsDefaultAndIsReported) {
  const GameSettings defaults;
  struct Case {
    std::string json;
    const char* field;  // named in the one problem
    std::function<bool(const GameSettings&)> holds;
  };
  // These wrap a fragment in the surrounding object: board("\"Leve1\"") gives {"leaderboards":
  // ["Leve1"]}.
  auto board = [](const std::string& entry) { return "{\"leaderboards\": [" + entry + "]}"; };
  auto desktop = [](const std::string& entry) { return "{\"desktop\": {" + entry + "}}"; };
  // A bad title falls back to the board's name, but a bad name drops the whole board. With the
  // name 5 followed by "leve2", one board is left and "leve2" moves from index 1 to index 0, while
  // the problem still names the index in the file, leaderboards[0].
  const Case cases[] = {
      {board("{\"name\": \"Leve1\", \"title\": 1}"), "leaderboards[0].title",
       [](const GameSettings& s) { return s.leaderboards.size() == 1 && s.leaderboards[0].title == "Leve1"; }},
      {board("{\"name\": \"Leve1\", \"title\": null}"), "leaderboards[0].title",
       [](const GameSettings& s) { return s.leaderboards.size() == 1 && s.leaderboards[0].title == "Leve1"; }},
      {board("{\"name\": 5, \"title\": \"Five\"}, {\"name\": \"leve2\"}"), "leaderboards[0]",
       [](const GameSettings& s) { return s.leaderboards.size() == 1 && s.leaderboards[0].title == "leve2"; }},
      {board("\"Leve1\""), "leaderboards[0]", [](const GameSettings& s) { return s.leaderboards.empty(); }},
      {"{\"leaderboards\": {\"name\": \"Leve1\"}}", "leaderboards", [](const GameSettings& s) { return s.leaderboards.empty(); }},
      {desktop("\"rewardedVideoSeconds\": -5"), "desktop.rewardedVideoSeconds",
       [&](const GameSettings& s) { return s.desktop.rewardedVideoSeconds == defaults.desktop.rewardedVideoSeconds; }},
      {desktop("\"rewardedVideoSeconds\": \"five\""), "desktop.rewardedVideoSeconds",
       [&](const GameSettings& s) { return s.desktop.rewardedVideoSeconds == defaults.desktop.rewardedVideoSeconds; }},
      {desktop("\"rewardedVideoSeconds\": 1e300"), "desktop.rewardedVideoSeconds",
       [&](const GameSettings& s) { return s.desktop.rewardedVideoSeconds == defaults.desktop.rewardedVideoSeconds; }},
      {desktop("\"consentCheckSeconds\": -5"), "desktop.consentCheckSeconds",
       [&](const GameSettings& s) { return s.desktop.consentCheckSeconds == defaults.desktop.consentCheckSeconds; }},
      {desktop("\"consentCheckSeconds\": 1e300"), "desktop.consentCheckSeconds",
       [&](const GameSettings& s) { return s.desktop.consentCheckSeconds == defaults.desktop.consentCheckSeconds; }},
      {desktop("\"consentInEea\": \"yes\""), "desktop.consentInEea",
       [](const GameSettings& s) { return !s.desktop.consentInEea; }},
      {"{\"desktop\": [1]}", "desktop", [](const GameSettings&) { return true; }},
      {"{\"packageName\": 7}", "packageName", [&](const GameSettings& s) { return s.packageName == defaults.packageName; }},
      {"{\"adUnits\": {\"banner\": false}}", "adUnits.banner", [](const GameSettings& s) { return s.adUnits.banner.empty(); }},
      {"{\"adUnits\": \"all\"}", "adUnits", [](const GameSettings&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> problems;
    // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
    // own.
    GameSettings s;
    ASSERT_NO_THROW(s = parsed(c.json, problems));
    EXPECT_TRUE(c.holds(s));
    // An ASSERT, since the next lines read problems[0].
    ASSERT_EQ(problems.size(), 1u);
    // The " is " after the field pins the end of its name: a report about leaderboards[0].title
    // does not pass for one about leaderboards[0].
    EXPECT_NE(problems[0].find(std::string(c.field) + " is "), std::string::npos) << problems[0];
    EXPECT_EQ(problems[0].find('\n'), std::string::npos) << problems[0];
  }
}

// Covers the edges of what is accepted: 0 seconds for the consent check, 3600 for the video, a
// board without a title, and an unknown key, which is ignored without a report.
TEST(GameSettingsFile, GoodValuesAreTakenWithoutAWord) {
  std::vector<std::string> problems;
  GameSettings s = parsed(
      "{\"packageName\": \"p\", \"leaderboards\": [{\"name\": \"a\", \"title\": \"A\"}, {\"name\": \"b\"}],"
      " \"desktop\": {\"consentInEea\": true, \"consentCheckSeconds\": 0, \"rewardedVideoSeconds\": 3600},"
      " \"somethingNew\": 1}",
      problems);
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.packageName, "p");
  ASSERT_EQ(s.leaderboards.size(), 2u);
  EXPECT_EQ(s.leaderboards[1].title, "b") << "a board without a title shows its name";
  EXPECT_TRUE(s.desktop.consentInEea);
  EXPECT_EQ(s.desktop.consentCheckSeconds, 0);
  EXPECT_EQ(s.desktop.rewardedVideoSeconds, 3600);
}

// The file itself in each state it can be found in.
TEST(GameSettingsFile, AFileThatIsNotAnObjectOfSettingsGivesTheDefaultsAndSaysWhatItIs) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("highway-settings-" + std::to_string(getpid()));
  const fs::path file = root / "config" / "game_settings.json";
  // The assets root is shared by the process, so it is kept here and put back at the end for later
  // tests.
  const fs::path savedRoot = engine::Assets::root();
  engine::Assets::setRoot(root);
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* says;
  };
  // Each make() starts with an empty config folder and leaves one thing, or nothing, at the file's
  // path. The pipe has no writer, so an ordinary blocking open for reading would hang; load() has
  // to look at the kind of file first.
  const Case cases[] = {
      {"missing", [] {}, "is missing"},
      {"a folder", [&] { fs::create_directories(file); }, "is a folder"},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "not a regular file"},
      {"300 MB", [&] {
         std::ofstream(file).close();
         // 300u << 20 is 314,572,800 bytes, reached by extending the empty file made above, since
         // resize_file needs one that exists.
         fs::resize_file(file, 300u << 20);  // sparse: no disk space taken
       },
       "too large"},
      {"a JSON list", [&] { std::ofstream(file) << "[1, 2]"; }, "not a JSON object"},
      {"not JSON", [&] { std::ofstream(file) << "{\"packageName\": "; }, "not valid JSON"},
  };
  const GameSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes whatever the case before left, be it a folder, a pipe or a file, then makes the
    // parent folder again so that only the file itself can be missing.
    fs::remove_all(root);
    fs::create_directories(file.parent_path());
    c.make();
    std::vector<std::string> problems;
    GameSettings s = GameSettings::load(problems);
    EXPECT_EQ(s.packageName, defaults.packageName);
    EXPECT_TRUE(s.leaderboards.empty());
    ASSERT_EQ(problems.size(), 1u);
    // The problem gives the full path and then the reason, so a player or maintainer can find the
    // file.
    EXPECT_NE(problems[0].find(file.string() + ": "), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
  }
  engine::Assets::setRoot(savedRoot);
  fs::remove_all(root);
}

}  // namespace
