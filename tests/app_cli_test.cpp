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

// The code is -1 when the run did not end in a normal exit.
struct Result {
  int code;
  std::string err;
};

// Runs the app with arguments, capturing stderr.
Result runApp(const std::string& args) {
  const char* app = std::getenv("HIGHWAY_APP");
  std::string bin = app ? app : "app/highway";
  // Redirections apply left to right: stderr takes the pipe first, then stdout is dropped.
  // Swapped, both would be lost. bash is named, rather than relying on popen's sh, because one
  // case below uses $'..' quoting to pass control characters.
  std::string cmd = "bash -c \"" + bin + " " + args + "\" 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  // A failed popen is given status -1, which WIFEXITED rejects, so it too is reported as -1.
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Only names the folder and creates nothing. The process id keeps parallel test processes apart,
// but tests in one process share the path, so each removes it when done.
std::string tempDataDir() {
  return (std::filesystem::temp_directory_path() / ("highway-cli-" + std::to_string(getpid()))).string();
}

TEST(CommandLine, BadOptionsAndValuesGetOneLineAndExitCodeTwo) {
  struct Case {
    const char* args;
    const char* mentions;
  };
  // The second text must appear in the error. Often it is the bad value; for --at, --mode, --car,
  // --autopilot and --json it is the option they lack. Control characters must come back escaped,
  // not raw.
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--seconds -1", "-1"},
      {"--seconds soon", "soon"},
      {"--seed twelve", "twelve"},
      {"--data-dir", "--data-dir"},
      {"--ads sometimes", "sometimes"},
      // What cannot be meant: runs without end, pictures that can never be taken, values that wrap.
      {"--headless --seconds inf", "inf"},
      {"--headless --seconds 1e308", "1e308"},
      {"--headless --seconds nan", "nan"},
      {"--screenshot shot.png --at 1e9", "1e9"},
      {"--at 3", "--screenshot"},
      {"--headless --screenshot shot.png", "needs a window"},
      {"--seed -1", "-1"},
      {"--seed 99999999999999999999", "99999999999999999999"},
      {"--mode Timer", "--play"},
      {"--car 2", "--play"},
      {"--autopilot", "--play"},
      {"--headless --play 0 --json", "--seconds"},
      {"--seconds $'\\x01\\x7f'", "\\x01\\x7F"},
      {"--render-scale 0.3", "0.3"},
      {"--render-scale 2", "2"},
      {"--render-scale half", "half"},
      {"--dynamic-resolution sometimes", "sometimes"},
  };
  for (const Case& c : cases) {
    Result r = runApp(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << " -> " << r.err;
    // Exactly one newline: a usage text or a second message after the error would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(CommandLine, HeadlessRunForSomeSecondsExitsCleanlyAndSavesTheProfile) {
  std::string dir = tempDataDir();
  // Leftovers are cleared first, so the profile.db found below must come from this run.
  std::filesystem::remove_all(dir);
  Result r = runApp("--headless --seconds 0.5 --seed 7 --data-dir " + dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "profile.db"));
  // The checks above are EXPECTs, which let the test go on after a failure, so the folder is still
  // removed.
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, HelpExitsZero) { EXPECT_EQ(runApp("--help").code, 0); }

TEST(CommandLine, StatsPrintFrameTimePercentilesAtExit) {
  std::string dir = tempDataDir();
  Result r = runApp("--headless --seconds 0.5 --seed 7 --stats --data-dir " + dir);
  EXPECT_EQ(r.code, 0) << r.err;
  // Half a second of 1/60 s frames.
  EXPECT_NE(r.err.find("frames 30 "), std::string::npos) << r.err;
  // Only the labels are checked, since the times vary from machine to machine.
  for (const char* figure : {"p50", "p90", "p99", "max"}) EXPECT_NE(r.err.find(figure), std::string::npos) << r.err;
  // Where the frames' time went, by phase, and the slowest frames with theirs.
  for (const char* phase : {"phases", "fixed steps", "update", "slow frame"})
    EXPECT_NE(r.err.find(phase), std::string::npos) << r.err;
  // A race's frames apart from its first second (its scene built, its first pictures drawn).
  Result race =
      runApp("--headless --seconds 3 --seed 7 --stats --play 0 --mode One --car 0 --autopilot --data-dir " + dir);
  // The race gets 3 seconds so that about two remain after the first; a half-second run would have
  // no such frames to report.
  EXPECT_EQ(race.code, 0) << race.err;
  EXPECT_NE(race.err.find("the race after its first second: frames "), std::string::npos) << race.err;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, GlesDrawsTheFirstFrameOnAnEsContext) {
  std::string dir = tempDataDir();
  std::string shot = dir + "/shot.png";
  // There is no --headless here because a screenshot needs a window, and the table above expects
  // that pair to be refused. The test does not create the folder, so the picture can exist only if
  // the run made it.
  Result r = runApp("--gles --screenshot " + shot + " --at 0 --seed 7 --data-dir " + dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("OpenGL ES"), std::string::npos) << "the log names the context: " << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove_all(dir);
}

}  // namespace
