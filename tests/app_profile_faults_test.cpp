// The game run as a player would, with its profile or its sheets at fault: a second copy on the
// same data folder, a folder that cannot hold a profile, a broken sheet, an interrupted run. The
// player is told, the exit code says so, and the saved profile is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

TEST_F(ProfileFaultTest, AJsonReportThatNeverCameIsAnError) {
  // The script ends the run after 0.2 seconds, before the race has given its report. It also takes
  // the place of --seconds, without which --json is refused as a bad command line with code 2.
  Result r = runGame(appPath(), "--headless --play 0 --json --data-dir " + (dir / "data").string() + " --script " +
                                    script("wait 0.2\n"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no report"), std::string::npos) << r.err;
}

}  // namespace
