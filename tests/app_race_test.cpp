// Whole races started from the command line, run headless, and their one-line reports.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app_runner.h"

namespace {

namespace fs = std::filesystem;

// What a finished race leaves for a test to check: its exit code and the report it wrote to
// stdout, which is either parsed as JSON or compared as a whole.
struct RaceRun {
  int code;
  std::string out;
};

// Runs one race to its end and keeps stdout only; stderr is dropped, so the text can go straight
// to the JSON parser. The data folder is removed after each run, so a second race in the same test
// cannot pick up a profile saved by the first. The same-seed tests depend on that.
RaceRun race(const std::string& args) {
  fs::path data = fs::temp_directory_path() / ("highway-race-cli-" + std::to_string(getpid()));
  app_runner::Run r =
      app_runner::runApp("--headless --seed 11 --data-dir " + data.string() + " " + args, app_runner::Capture::Stdout);
  fs::remove_all(data);
  return {r.code, r.text};
}

TEST(HeadlessRace, ReportsTheRunWhenItsTimeIsUp) {
  RaceRun r = race("--play 0 --mode One --car 0 --seconds 5 --json");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["reason"], "time");
  EXPECT_NEAR(j["seconds"].get<double>(), 5.0, 0.05);
  EXPECT_EQ(j["modeType"], "One");
  for (const char* field : {"score", "scoreCoins", "distance", "distanceCoins", "miss", "missCoins", "highSpeedTime",
                            "highSppedTimeCoins", "errorRoadTime", "errorRoadTimeCoins", "totalCoins", "showRate",
                            "showCar3", "showCar7"})
    EXPECT_TRUE(j.contains(field)) << field;
  // At 28 km/h, 5 seconds cover 28 * 5 / 3600 = 0.039 km, so 0.03 leaves some room below the
  // floor.
  EXPECT_GT(j["distance"].get<double>(), 0.03) << "the car rolled at least at its 28 km/h floor";
  EXPECT_EQ(j["totalCoins"].get<int>(), j["scoreCoins"].get<int>() + j["distanceCoins"].get<int>() +
                                             j["missCoins"].get<int>() + j["highSppedTimeCoins"].get<int>() +
                                             j["errorRoadTimeCoins"].get<int>());
}

TEST(HeadlessRace, TimedRunEndsWhenTheClockRunsOut) {
  RaceRun r = race("--play 1 --mode Timer --car 1 --seconds 200 --json");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["reason"], "clock");
  EXPECT_EQ(j["modeType"], "Timer");
  // Sixty seconds, and the more the clock pickups that land in the car's lane add: the car keeps
  // its lane, where a quarter of them land, each worth some eight seconds at its crawl, so the
  // run lasts about a hundred seconds, as many pickups falling in its lane as chance has it.
  EXPECT_LT(j["seconds"].get<double>(), 150.0);
  EXPECT_GT(j["seconds"].get<double>(), 50.0);
}

TEST(HeadlessRace, SameSeedSameRun) {
  RaceRun a = race("--play 2 --mode Two --car 3 --seconds 20 --json");
  RaceRun b = race("--play 2 --mode Two --car 3 --seconds 20 --json");
  ASSERT_EQ(a.code, 0) << a.out;
  // The reports are compared as text, so one differing digit in any field fails the test.
  EXPECT_EQ(a.out, b.out);
}

TEST(HeadlessRace, TheAutopilotDrivesOnThroughItsCrashesTheSameWayEachTime) {
  const std::string args = "--play 1 --mode Two --car 2 --autopilot --seconds 60 --json";
  RaceRun a = race(args);
  RaceRun b = race(args);
  ASSERT_EQ(a.code, 0) << a.out;
  EXPECT_EQ(a.out, b.out) << "same seed, same run";
  auto j = nlohmann::json::parse(a.out);
  EXPECT_EQ(j["reason"], "time") << "a minute of driving, continued through any crash";
  EXPECT_TRUE(j.contains("crashes"));
  EXPECT_GT(j["distance"].get<double>(), 1.0) << "well above the 28 km/h floor";
  // (Seconds at high speed in a minute of the bot's driving run from 7 to 30 over the seeds, as
  // the traffic it meets falls: the floor of 28 km/h gives none.)
  EXPECT_GT(j["highSpeedTime"].get<double>(), 5.0);
}

TEST(HeadlessRace, UnknownCarIsAClearErrorWithCodeTwo) {
  // Calls runApp directly because its default capture is stderr, where the error is expected;
  // race() would drop that stream.
  app_runner::Run r = app_runner::runApp("--headless --play 0 --car 42 --json --seconds 5");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.text.find("--car 42"), std::string::npos) << r.text;
}

}  // namespace
