// The game's command line, run as a player (or CI) runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Result {
  int code;
  std::string err;
};

// Runs the app with arguments, capturing stderr.
Result runApp(const std::string& args) {
  const char* app = std::getenv("HIGHWAY_APP");
  std::string bin = app ? app : "app/highway";
  std::string cmd = bin + " " + args + " 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string tempDataDir() {
  return (std::filesystem::temp_directory_path() / ("highway-cli-" + std::to_string(getpid()))).string();
}

TEST(CommandLine, BadOptionsAndValuesGetOneLineAndExitCodeTwo) {
  struct Case {
    const char* args;
    const char* mentions;
  };
  for (const Case& c : {Case{"--bogus", "--bogus"}, Case{"--seconds -1", "-1"}, Case{"--seconds soon", "soon"},
                        Case{"--seed twelve", "twelve"}, Case{"--data-dir", "--data-dir"},
                        Case{"--autopilot", "--play"}}) {
    Result r = runApp(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << " -> " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(CommandLine, HeadlessRunForSomeSecondsExitsCleanlyAndSavesTheProfile) {
  std::string dir = tempDataDir();
  std::filesystem::remove_all(dir);
  Result r = runApp("--headless --seconds 0.5 --seed 7 --data-dir " + dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "profile.db"));
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, HelpExitsZero) { EXPECT_EQ(runApp("--help").code, 0); }

}  // namespace
