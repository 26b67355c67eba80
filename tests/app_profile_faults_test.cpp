// The game run as a player would, with its profile or its sheets at fault: a second copy on the
// same data folder, a folder that cannot hold a profile, a broken sheet, an interrupted run. The
// player is told, the exit code says so, and the saved profile is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_runner.h"
#include "engine/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string err;
};

using app_runner::appPath;

Result runGame(const std::string& exe, const std::string& args) {
  app_runner::Run r = app_runner::runProgram(exe, args);
  return {r.code, r.text};
}

class ProfileFaultTest : public ::testing::Test {
 protected:
  // The process id and the test's name give each test a folder of its own, so tests can run side
  // by side. SetUp clears it as well, since a run that crashed never reached TearDown.
  fs::path dir = fs::temp_directory_path() / ("highway-faults-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string script(const std::string& text) {
    fs::path file = dir / "test.script";
    std::ofstream(file) << text;
    return file.string();
  }
  // A copy of the game next to assets of its own, so a test can break a sheet.
  std::string gameWithOwnAssets() {
    fs::path bin = dir / "game";
    fs::create_directories(bin);
    std::error_code ec;
    // A hard link spares copying the program, but it fails across file systems, for example when
    // the temporary folder is on another disk. The error code overload reports that instead of
    // throwing, and the copy below takes over.
    fs::create_hard_link(appPath(), bin / "highway", ec);
    if (ec) fs::copy_file(appPath(), bin / "highway");
    // The assets are truly copied because writeCarSheet overwrites a sheet in place; through a
    // link that would change the real one.
    fs::copy("assets", bin / "assets", fs::copy_options::recursive);
    return (bin / "highway").string();
  }
  void writeCarSheet(const std::string& exe, const std::string& text) {
    std::ofstream(fs::path(exe).parent_path() / "assets" / "sheets" / "CarInfoConfigSheetSerializableSet.json") << text;
  }
};

TEST_F(ProfileFaultTest, ASecondCopyIsToldOnScreenAndInTheLogAndSavesNothing) {
  fs::path data = dir / "data";
  // The store stays open in the test process for the whole test, so the game started below finds
  // the profile already in use.
  engine::KeyValueStore owner(data / "profile.db");  // the first copy, still running
  owner.setInt("STR_COINS", 7777);
  ASSERT_TRUE(owner.flush());
  Result r = runGame(appPath(), "--headless --data-dir " + data.string() + " --script " +
                                    script("wait 0.3\n"
                                           "expect-text txtSaveNotice Progress cannot be saved: another copy of the "
                                           "game is using this profile.\n"));
  // In these tests 3 means the game ran but could not save, while 1 means the run itself failed.
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("progress could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("another copy"), std::string::npos) << r.err;
  EXPECT_EQ(owner.getInt("STR_COINS"), 7777);
  owner.setInt("STR_COINS", 8000);
  EXPECT_TRUE(owner.flush()) << "the first copy goes on saving";
}

TEST_F(ProfileFaultTest, AFolderThatCannotHoldTheProfileEndsWithTheUnsavedCode) {
  // A plain file stands where the folder should be, so no profile.db can be made under it. This
  // holds even when the tests run as root, who could still write to a read-only folder.
  std::ofstream(dir / "taken") << "not a folder";
  Result r = runGame(appPath(), "--headless --seconds 0.2 --data-dir " + (dir / "taken").string());
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("progress could not be saved"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("moved"), std::string::npos) << "nothing was moved: " << r.err;
}

TEST_F(ProfileFaultTest, ABrokenSheetStopsTheStartWithOneLineAndCreatesNoProfile) {
  const std::string exe = gameWithOwnAssets();
  // The first text fails as JSON. The second is well formed, but 1e400 is above the largest
  // double, about 1.8e308, so it tests the reading of numbers instead.
  const std::string brokenSheets[] = {
      "{\"CarInfoConfigs\": [",                                                     // cut short
      "{\"CarInfoConfigs\": [{\"carid\": 0, \"carname\": \"A\", \"price\": [0, 1e400]}]}",  // past a double
  };
  for (const std::string& sheet : brokenSheets) {
    SCOPED_TRACE(sheet);
    writeCarSheet(exe, sheet);
    fs::path data = dir / "data";
    Result r = runGame(exe, "--headless --seconds 0.2 --data-dir " + data.string());
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("sheets/CarInfoConfigSheetSerializableSet.json"), std::string::npos) << r.err;
    // The C++ runtime prints "terminate called" for an uncaught exception, so this shows that the
    // error was caught and reported.
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Both rounds use the same data path, so a folder left by the first sheet would also fail the
    // second.
    EXPECT_FALSE(fs::exists(data)) << "no data folder, no empty profile";
  }
}

TEST_F(ProfileFaultTest, AnInterruptedRunSavesAndSaysItWasInterrupted) {
  fs::path data = dir / "data";
  const std::string exe = appPath();
  // The game is started by fork and exec, not by runGame, because the test needs its process id
  // while it runs. With no shell in between, the signal reaches the game itself.
  pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stderr);
    execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves without running the exit handlers copied from
    // the test process, and 127 cannot be mistaken for the 130 expected below.
    _exit(127);
  }
  // The game is running once its profile exists.
  for (int i = 0; i < 400 && !fs::exists(data / "profile.db"); ++i) usleep(10000);
  // The loop above waits at most 400 times 10 ms, about 4 seconds. The file's presence does not
  // prove that start-up is over, so the game gets another 200 ms before the signal.
  usleep(200000);
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  // A process killed by SIGINT's default action does not count as exited, so this fails unless the
  // game handles the signal and leaves by itself.
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is the shell's convention for an interrupted program: 128 plus 2, the number of SIGINT.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  engine::KeyValueStore after(data / "profile.db");
  EXPECT_TRUE(after.canSave()) << "the lock ended with the game: " << after.saveProblem();
  EXPECT_TRUE(after.hasKey("UmName")) << "the profile was saved on the way out";
}

// The game started on a data folder and left running (headless, until a signal ends it), its
// log in a file of the test's.
class RunningGame {
 public:
  RunningGame(const std::string& exe, const fs::path& data, const fs::path& log) : data_(data), log_(log) {
    pid_ = fork();
    if (pid_ == 0) {
      freopen(log.c_str(), "w", stderr);
      execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // It runs once its profile is open and its first values are saved.
    for (int i = 0; i < 1000 && !opened(); ++i) usleep(10000);
    usleep(100000);
  }
  ~RunningGame() {
    if (pid_ > 0) stop(SIGKILL);
  }
  // Sends the signal and waits for the end: the exit code, and what the game logged.
  Result stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::ifstream in(log_);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string((std::istreambuf_iterator<char>(in)), {})};
  }

 private:
  bool opened() const {
    std::error_code ec;
    return fs::exists(data_ / "analytics.jsonl", ec);
  }
  fs::path data_, log_;
  pid_t pid_ = -1;
};

// The lock file or the profile's file taken from a running game. A lost lock may have let a
// second copy in: the first copy says its progress cannot be saved and writes nothing over the
// second's. A deleted profile is written back whole on the way out.
TEST_F(ProfileFaultTest, ALockOrProfileTakenFromARunningGameIsToldAndLosesNothing) {
  struct Case {
    const char* what;
    bool secondCopy;     // a second copy is started on the folder meanwhile
    const char* removed;
    int code;
    const char* said;
  };
  const Case cases[] = {
      {"the lock file", true, "profile.db.lock", 3, "its lock file was removed or replaced"},
      {"the profile", false, "profile.db", 130, "was deleted while the game ran; the whole profile was written back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / "data";
    fs::remove_all(data);
    RunningGame first(appPath(), data, dir / "first.log");
    ASSERT_TRUE(fs::exists(data / c.removed));
    fs::remove(data / c.removed);
    if (c.secondCopy) {
      Result second = runGame(appPath(), "--headless --seconds 0.2 --data-dir " + data.string());
      EXPECT_EQ(second.code, 0) << "the second copy owns the folder now: " << second.err;
    }
    Result r = first.stop(SIGINT);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    engine::KeyValueStore after(data / "profile.db");
    EXPECT_TRUE(after.recoveryMessage().empty()) << after.recoveryMessage();
    EXPECT_TRUE(after.hasKey("UmName")) << "the profile is on disk";
  }
}

// An interrupt that arrives as the game closes its profile, after the run itself has ended,
// still ends it as interrupted. The signal is raised by a library preloaded into the game, right
// after SQLite has closed profile.db.
TEST_F(ProfileFaultTest, ASignalAsTheProfileClosesStillEndsTheRunAsInterrupted) {
  const struct {
    int signal;
    int code;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    app_runner::Run r = app_runner::runApp(
        "--headless --seconds 0.1 --data-dir " + (dir / "data").string(), app_runner::Capture::Stderr,
        "LD_PRELOAD=tests/libsignal_at_profile_close.so SIGNAL_AT_PROFILE_CLOSE=" + std::to_string(c.signal) +
            " ASAN_OPTIONS=verify_asan_link_order=0");
    EXPECT_EQ(r.code, c.code) << r.text;
  }
}

// A pipe where the game keeps a file of its own, its analytics lines or a shader program of its
// cache, is passed by: the game starts and ends as usual instead of waiting on it for ever.
TEST_F(ProfileFaultTest, APipeWhereTheGameKeepsAFileNeverHoldsTheStart) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  ASSERT_EQ(mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
  Result r = runGame(appPath(), "--headless --seconds 0.2 --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("analytics.jsonl: is not a regular file"), std::string::npos) << r.err;

  // The shader cache of a run in a window (offscreen), its entries then made pipes.
  const std::string cache = "XDG_CACHE_HOME=" + (dir / "cache").string();
  const std::string windowed = "--seconds 0.1 --data-dir " + (dir / "windowed").string();
  ASSERT_EQ(app_runner::runApp(windowed, app_runner::Capture::Stderr, cache).code, 0);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir / "cache" / "highway" / "shaders")) {
    fs::remove(e.path());
    ASSERT_EQ(mkfifo(e.path().c_str(), 0644), 0);
    ++entries;
  }
  ASSERT_GT(entries, 0) << "the first run cached its programs";
  app_runner::Run again = app_runner::runApp(windowed, app_runner::Capture::Stderr, cache);
  EXPECT_EQ(again.code, 0) << again.text;
}

// A settings file with values of the wrong kind: the game starts on their defaults and names them.
TEST_F(ProfileFaultTest, BadValuesInTheSettingsFileFallBackToTheirDefaults) {
  const std::string exe = gameWithOwnAssets();
  std::ofstream(fs::path(exe).parent_path() / "assets" / "config" / "game_settings.json")
      << "{\"leaderboards\": [{\"name\": \"Leve1\", \"title\": 1}], \"desktop\": {\"rewardedVideoSeconds\": -5}}";
  Result r = runGame(exe, "--headless --seconds 0.2 --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("leaderboards[0].title is 1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("desktop.rewardedVideoSeconds is -5"), std::string::npos) << r.err;
}

// Missing sounds leave no trace in a player's log: the game's debug lines are off from the start.
TEST_F(ProfileFaultTest, MissingSoundsLeaveNoDebugLines) {
  const std::string exe = gameWithOwnAssets();
  fs::remove_all(fs::path(exe).parent_path() / "assets" / "sounds");
  Result r = runGame(exe, "--headless --seconds 0.3 --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("[debug]"), std::string::npos) << r.err;
}

TEST_F(ProfileFaultTest, AJsonReportThatNeverCameIsAnError) {
  // The script ends the run after 0.2 seconds, before the race has given its report. It also takes
  // the place of --seconds, without which --json is refused as a bad command line with code 2.
  Result r = runGame(appPath(), "--headless --play 0 --json --data-dir " + (dir / "data").string() + " --script " +
                                    script("wait 0.2\n"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no report"), std::string::npos) << r.err;
}

}  // namespace
