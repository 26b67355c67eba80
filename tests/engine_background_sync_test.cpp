// Commits synced to the disk on a thread of their own (KeyValueStore::syncInBackground): a commit
// survives a kill the moment flush() returns, as one that waits for the disk does, and a sync that
// fails is a save fault until a later one succeeds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/store/background_sync.h"
#include "engine/store/kv_store.h"
#include "test_support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundSync;
using engine::KeyValueStore;

class BackgroundSyncTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"highway-background-sync"};
  fs::path file() const { return dir / "profile.db"; }
};

TEST_F(BackgroundSyncTest, ACommitSurvivesAKillTheMomentFlushReturns) {
  // Killed before its sync could have run, and again after: every flushed value is there.
  for (const bool waitForTheSync : {false, true}) {
    SCOPED_TRACE(waitForTheSync);
    fs::remove_all(dir / "profile.db");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      BackgroundSync sync;
      KeyValueStore s(file());
      s.syncInBackground(&sync);
      for (int i = 0; i < 200; ++i) s.setInt("flushed" + std::to_string(i), i);
      s.setString("STR_COINS", "kept");
      s.flush();
      if (waitForTheSync) sync.waitIdle();
      s.setString("STR_COINS", "lost");
      kill(getpid(), SIGKILL);
      _exit(3);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore s(file());
    EXPECT_TRUE(s.recoveryMessage().empty()) << s.recoveryMessage();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(s.getInt("flushed" + std::to_string(i), -1), i);
    EXPECT_EQ(s.getString("STR_COINS"), "kept");
  }
}

TEST_F(BackgroundSyncTest, CommitsDoNotWaitForTheDiskAndTheLogIsSyncedAfter) {
  BackgroundSync sync;
  KeyValueStore s(file());
  s.syncInBackground(&sync);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(s.database(), "PRAGMA synchronous", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(mode, 0), 1) << "NORMAL: the commit leaves the log's sync to the thread";
  sqlite3_finalize(mode);
  s.setInt("STR_COINS", 4200);
  EXPECT_TRUE(s.flush());
  // Another connection reads the commit at once: it is in the file's log.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key='STR_COINS'", -1, &read, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(read, 0), 4200);
  sqlite3_finalize(read);
  sqlite3_close(other);
  sync.waitIdle();
  EXPECT_EQ(sync.failure(), "");
  // A log folded into its file and removed before its sync needs none.
  sync.request(dir / "profile.db-gone");
  sync.waitIdle();
  EXPECT_EQ(sync.failure(), "");
  EXPECT_TRUE(s.flushAndSync());
}

TEST_F(BackgroundSyncTest, AFailedSyncIsASaveFaultUntilASyncSucceeds) {
  BackgroundSync sync;
  KeyValueStore s(file());
  s.syncInBackground(&sync);
  // A file whose data cannot be synced (procfs refuses): the last sync failed.
  sync.request("/proc/self/status");
  sync.waitIdle();
  ASSERT_NE(sync.failure(), "");
  s.setInt("STR_COINS", 10);
  EXPECT_FALSE(s.flush()) << "what was committed since the last good sync may not survive a power loss";
  EXPECT_EQ(s.saveFault(), engine::SaveFault::WriteFailed);
  EXPECT_NE(s.saveProblem().find("cannot save to"), std::string::npos) << s.saveProblem();
  // The commit's own sync of the log succeeds: everything before it is on the disk.
  sync.waitIdle();
  EXPECT_TRUE(s.flushAndSync());
  EXPECT_TRUE(s.canSave());
  EXPECT_EQ(s.getInt("STR_COINS"), 10);
}

}  // namespace
