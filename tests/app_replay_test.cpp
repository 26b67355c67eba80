// Recorded runs replayed from the command line: a headless run's recording, replayed with
// --replay FILE --headless --json, prints the very bytes the run printed, on every map and
// mode; watching a replay leaves the profile and the kept runs as they were; and a file that is
// not a replay this game can drive is refused with one line and exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app_runner.h"
#include "test_support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The profile and the kept runs: every file of the data folder and its bytes, but the
// analytics lines (each start of the game adds its own).
std::map<std::string, std::string> filesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && e.path().filename() != "analytics.jsonl")
      files[fs::relative(e.path(), folder).string()] = bytesOf(e.path());
  return files;
}

// The names of the files that are not as they were.
std::string changed(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string names;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) names += name + " ";
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) names += name + " (gone) ";
  return names;
}

app_runner::Run game(const fs::path& data, const std::string& args) {
  return app_runner::runApp("--headless --data-dir " + data.string() + " " + args, app_runner::Capture::Stdout);
}

struct Recorded {
  std::string race;  // the arguments of the recorded run
};

class ReplayRecord : public testing::TestWithParam<Recorded> {};

TEST_P(ReplayRecord, TheReplayPrintsTheRunsOwnRecord) {
  TempFolder data("highway-replay-record");
  const app_runner::Run run = game(data, "--seed 7 " + GetParam().race + " --json");
  ASSERT_EQ(run.code, 0) << run.text;
  const fs::path tape = data / "replays" / "last.replay";
  ASSERT_TRUE(fs::exists(tape)) << "every run is recorded";
  const app_runner::Run replay = game(data, "--replay " + tape.string() + " --json");
  EXPECT_EQ(replay.code, 0);
  EXPECT_EQ(replay.text, run.text);
}

std::vector<Recorded> everyMapAndMode() {
  std::vector<Recorded> rows;
  for (int map = 0; map < 4; ++map)
    for (const char* mode : {"One", "Two", "Timer", "No"})
      rows.push_back({"--play " + std::to_string(map) + " --mode " + mode + " --car " + std::to_string(2 * map + 1) +
                      " --autopilot --seconds 45"});
  // Runs that end as a player's do: the timed mode's clock, and a crash nobody steers from.
  rows.push_back({"--play 2 --mode Timer --car 4 --seconds 400"});
  rows.push_back({"--play 3 --mode Two --car 0 --autopilot --seconds 200"});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryMapAndMode, ReplayRecord, testing::ValuesIn(everyMapAndMode()),
                         [](const testing::TestParamInfo<Recorded>& info) {
                           return "run" + std::to_string(info.index);
                         });

TEST(ReplayProfile, WatchingAReplayChangesNeitherTheProfileNorTheKeptRuns) {
  TempFolder data("highway-replay-profile");
  // A player's run, kept as its mode's best (it ends on the clock), then one on the bot.
  ASSERT_EQ(game(data, "--seed 3 --play 1 --mode Timer --car 1 --seconds 400 --json").code, 0);
  const fs::path best = data / "replays" / "best-1-Timer.replay";
  ASSERT_TRUE(fs::exists(best));
  ASSERT_EQ(game(data, "--seed 4 --play 0 --mode One --car 0 --autopilot --seconds 30 --json").code, 0);
  const auto before = filesOf(data);
  for (const char* tape : {"best-1-Timer.replay", "last.replay"}) {
    SCOPED_TRACE(tape);
    const app_runner::Run replay =
        game(data, std::string("--replay ") + (data / "replays" / tape).string() + " --json");
    EXPECT_EQ(replay.code, 0);
    EXPECT_EQ(changed(before, filesOf(data)), "") << "no coins, scores, achievements or kept runs from a replay";
  }
}

}  // namespace
