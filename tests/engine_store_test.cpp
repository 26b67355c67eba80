// The persistent key-value store: typed values, durability across a kill, transactions, damaged
// files, and files that cannot be written (full disk, read-only, in use, unusable folder).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/store/kv_store.h"
#include "fault_vfs.h"
#include "test_support/temp_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs KeyValueStore against real files in a temporary folder and checks what survives closing,
// killing, damage and failed writes. Many tests close one store and open another on the same path,
// so the values compared come from the file and not from memory. Braces around a store therefore
// matter: leaving them flushes it and gives up its lock, and a store opened too early would find
// the file in use. Some tests look past the store with raw SQLite calls or byte comparisons, and
// others switch on write faults through FaultVfs, whose state is shared by the whole process.
class StoreTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"highway-store"};
  // Runs even when an ASSERT ends a test early, so a fault switched on there cannot leak into the
  // next test.
  void TearDown() override { fault_vfs::FaultVfs::uninstall(); }
  fs::path file() const { return dir / "profile.db"; }

  // A profile saved by an earlier, normal run.
  void saveProfile(int coins) {
    // The store is local, so its values are flushed and its lock released by the time the helper
    // returns; the test can then open the file itself.
    KeyValueStore s(file());
    s.setInt("STR_COINS", coins);
    s.setString("UmName", "phone");
  }
  // Reads the file raw, without SQLite, so a comparison before and after shows even a change that
  // leaves the values equal. A file that cannot be opened gives an empty string.
  std::string bytesOf(const fs::path& f) const {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::vector<std::string> backups() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      // rfind with position 0 is a prefix test. The log and index that may accompany a backup are
      // skipped, so one damaged profile counts once.
      if (name.rfind("profile.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        names.push_back(name);
    }
    return names;
  }
};

using fault_vfs::FaultVfs;

TEST_F(StoreTest, TypedValuesRoundTripAndKindsDoNotMix) {
  {
    KeyValueStore s(file());
    s.setInt("STR_COINS", 2500);
    s.setFloat("CarOK0STR_COLOR_R", 0.25f);
    s.setString("UmName", "phone1234");
    s.setInt("negative", -7);
    EXPECT_EQ(s.getInt("STR_COINS"), 2500) << "visible at once, before any flush";
    // value() exposes the stored kind as well as the content: integers are held as long long,
    // hence -7LL, and a missing key equals a default StoredValue.
    EXPECT_EQ(s.value("negative"), StoredValue(-7LL));
    EXPECT_EQ(s.value("UmName"), StoredValue(std::string("phone1234")));
    EXPECT_EQ(s.value("missing"), StoredValue());
    EXPECT_EQ(s.getInt("UmName", 5), 5) << "a text read as a number gives the default";
    EXPECT_EQ(s.getString("STR_COINS", "d"), "d");
    EXPECT_FLOAT_EQ(s.getFloat("STR_COINS", 1.5f), 1.5f);
    EXPECT_EQ(s.getInt("missing", 42), 42);
    EXPECT_TRUE(s.hasKey("UmName"));
    s.deleteKey("UmName");
    EXPECT_FALSE(s.hasKey("UmName"));
  }  // closing flushes
  KeyValueStore again(file());
  EXPECT_EQ(again.getInt("STR_COINS"), 2500);
  EXPECT_EQ(again.getInt("negative"), -7);
  EXPECT_FLOAT_EQ(again.getFloat("CarOK0STR_COLOR_R"), 0.25f);
  EXPECT_FALSE(again.hasKey("UmName"));
  again.setInt("a", 1);
  // The wipe has to cover both a key loaded from the file, "STR_COINS", and one set a moment ago,
  // "a".
  again.deleteAll();
  EXPECT_FALSE(again.hasKey("STR_COINS"));
  EXPECT_FALSE(again.hasKey("a"));
}

TEST_F(StoreTest, TextsWithQuotesAndNulsAreStoredVerbatim) {
  KeyValueStore s(file());
  // The explicit length keeps the text from ending at its first NUL. The 39 bytes are 33 up to the
  // dashes, the NUL, the 4 of "tail" and the literal's own closing NUL.
  std::string odd = std::string("it's a \"key\"; DROP TABLE prefs;--\0tail", 39);
  s.setString(odd, odd);
  EXPECT_EQ(s.getString(odd), odd);
  EXPECT_TRUE(s.hasKey(odd));
  // A store that cut keys at the first NUL would find this shorter key, so it must be absent.
  EXPECT_FALSE(s.hasKey("it's a \"key\"; DROP TABLE prefs;--"));
}

TEST_F(StoreTest, KilledWriterLeavesEveryFlushedValue) {
  // A child writes, flushes some values, writes more without flushing, and is killed.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens its own store after the fork, so no SQLite connection is carried across it.
  // The parent opens the file after waitpid, when the child and its lock are gone.
  if (child == 0) {
    KeyValueStore s(file());
    for (int i = 0; i < 200; ++i) s.setInt("flushed" + std::to_string(i), i);
    s.setString("STR_COINS", "kept");
    s.flush();
    for (int i = 0; i < 200; ++i) s.setInt("unflushed" + std::to_string(i), i);
    s.setString("STR_COINS", "lost");
    // SIGKILL cannot be caught and runs no destructors, so the flush that closing normally does
    // never happens.
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Tells the intended kill from a child that exited by itself, for instance with code 3;
  // otherwise the checks below could pass without testing a kill.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  KeyValueStore s(file());
  // Files left behind by a killed writer must not be mistaken for damage, which would move a good
  // profile aside.
  EXPECT_TRUE(s.recoveryMessage().empty()) << s.recoveryMessage();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(s.getInt("flushed" + std::to_string(i), -1), i);
  // The same key was written before and after the flush, so "kept" shows that the later, unflushed
  // write did not replace the committed one.
  EXPECT_EQ(s.getString("STR_COINS"), "kept");
  // The store is fully usable after the kill.
  s.setInt("after", 1);
  s.flush();
  EXPECT_EQ(s.getInt("after"), 1);
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndTheGameStartsFresh) {
  {
    std::ofstream out(file(), std::ios::binary);
    out << "this is not a database, it is a scribble over the profile";
    // 31 is odd, so i * 31 runs through all 256 byte values before repeating, 16 times over in
    // 4096 bytes.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 31));
  }
  {
    KeyValueStore s(file());
    ASSERT_FALSE(s.recoveryMessage().empty());
    EXPECT_NE(s.recoveryMessage().find(file().string()), std::string::npos) << "the message names the file";
    EXPECT_EQ(backups().size(), 1u);
    // The default comes back because the replacement profile is empty; 2500 here is the argument,
    // not a saved value.
    EXPECT_EQ(s.getInt("STR_COINS", 2500), 2500);
    EXPECT_TRUE(s.canSave());
    s.setInt("STR_COINS", 10);
    s.flush();
  }
  KeyValueStore again(file());
  // The first start already replaced the file, so the second must open it as an ordinary profile
  // and keep quiet about the damage.
  EXPECT_TRUE(again.recoveryMessage().empty());
  EXPECT_EQ(again.getInt("STR_COINS"), 10);
}

TEST_F(StoreTest, MissingFolderIsCreated) {
  // Two missing levels, so creating just the last folder would not be enough.
  KeyValueStore s(dir / "nested" / "deeper" / "profile.db");
  s.setInt("x", 3);
  s.flush();
  EXPECT_TRUE(fs::exists(dir / "nested" / "deeper" / "profile.db"));
}

}  // namespace

namespace {

TEST_F(StoreTest, AnIntegerBeyondThirtyTwoBitsReadsAsTheEndOfTheRangeNotWrapped) {
  KeyValueStore s(file());
  ASSERT_TRUE(s.flush());
  sqlite3* db = s.database();
  // Rows are inserted by SQL to get kinds and sizes the setters used above do not produce.
  // 4294967396 is 2^32 + 100, so plain truncation to 32 bits would give 100, and -100 for its
  // negative.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('big', 4294967396), ('small', -4294967396), ('real', 2.5),"
                         " ('blob', x'0102'), ('null', NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(s.getInt("big"), INT_MAX);
  EXPECT_EQ(s.getInt("small"), INT_MIN);
  EXPECT_EQ(s.value("big"), StoredValue(4294967396LL));
  EXPECT_EQ(s.value("real"), StoredValue(2.5));
  EXPECT_EQ(s.value("blob"), StoredValue(StoredBlob{"\x01\x02"}));
  // A row holding NULL still counts as a key, yet it has no number to give, so getInt falls back
  // to its default.
  EXPECT_TRUE(s.hasKey("null"));
  EXPECT_EQ(s.getInt("null", 9), 9);
}

// A transaction's writes reach the file only at its end, all together.
TEST_F(StoreTest, ATransactionCommitsItsWritesOnlyAtItsEnd) {
  KeyValueStore s(file());
  // Opens a second, read-only connection for each question. It sees committed data alone, whereas
  // asking the store would also show writes still pending.
  auto committed = [&](const char* key) {
    sqlite3* reader = nullptr;
    sqlite3_open_v2(file().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(reader, "SELECT count(*) FROM prefs WHERE key=?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_step(st);
    bool found = sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    sqlite3_close(reader);
    return found;
  };
  {
    StoreTransaction outer(s);
    s.setInt("STR_COINS", 100);
    EXPECT_TRUE(s.flush()) << "a flush inside a transaction is held back";
    {
      StoreTransaction inner(s);
      s.setString("C.active1", "false");
    }
    // The inner scope has ended but the outer one is still open, so neither key may be in the file
    // yet.
    EXPECT_FALSE(committed("STR_COINS"));
    EXPECT_FALSE(committed("C.active1")) << "an inner scope commits nothing on its own";
    EXPECT_EQ(s.getInt("STR_COINS"), 100) << "but every write reads back at once";
  }
  EXPECT_TRUE(committed("STR_COINS"));
  EXPECT_TRUE(committed("C.active1"));
  // A deletion and a wipe are writes like the others.
  s.setInt("a", 1);
  s.flush();
  // "a" is already in the file here, so the wipe has to reach the disk. "b" is set after it and
  // must survive the same flush, which fails if the two are applied in the wrong order.
  s.deleteAll();
  s.setInt("b", 2);
  EXPECT_FALSE(s.hasKey("a"));
  s.flush();
  EXPECT_FALSE(committed("a"));
  EXPECT_TRUE(committed("b"));
}

TEST_F(StoreTest, AFullDiskAtStartKeepsTheProfileAndEveryBackupName) {
  saveProfile(777);
  const std::string before = bytesOf(file());
  // Installed after saveProfile, so the earlier run wrote normally and the faults affect just the
  // starts below.
  FaultVfs::install();
  FaultVfs::failWrites(1);
  // Two starts in the same second on a full disk.
  for (int start = 0; start < 2; ++start) {
    KeyValueStore s(file());
    EXPECT_EQ(s.getInt("STR_COINS"), 777) << "the player still sees the saved profile";
    EXPECT_TRUE(s.recoveryMessage().empty()) << s.recoveryMessage();
    // This change is still unsaved when the store closes. Neither the failed flush nor the closing
    // may leave a trace, so the second pass and the final reopening both read 777, not 900.
    s.setInt("STR_COINS", 900);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.canSave());
    EXPECT_EQ(s.saveFault(), SaveFault::DiskFull) << s.saveProblem();
    EXPECT_NE(s.saveProblem().find(file().string()), std::string::npos) << s.saveProblem();
    EXPECT_EQ(s.saveProblem().find("moved"), std::string::npos) << "nothing was moved: " << s.saveProblem();
    // The problem text must fit on one line, so it may not contain a line break.
    EXPECT_EQ(s.saveProblem().find('\n'), std::string::npos);
  }
  FaultVfs::heal();
  EXPECT_TRUE(backups().empty());
  EXPECT_EQ(bytesOf(file()), before) << "the saved profile is untouched";
  KeyValueStore s(file());
  EXPECT_TRUE(s.canSave());
  EXPECT_EQ(s.getInt("STR_COINS"), 777);
}

TEST_F(StoreTest, AFullDiskAtSaveKeepsTheChangesAndSavesThemOnceThereIsRoom) {
  FaultVfs::install();
  {
    KeyValueStore s(file());
    s.setInt("STR_COINS", 100);
    ASSERT_TRUE(s.flush());
    // The fault starts once 100 is committed, so the store meets a full disk in the middle of its
    // run and not while opening.
    FaultVfs::failWrites(1);
    s.setInt("STR_COINS", 250);
    s.setString("C.active1", "false");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveFault(), SaveFault::DiskFull) << s.saveProblem();
    EXPECT_EQ(s.getInt("STR_COINS"), 250) << "the change is kept in memory";
    // A change made after a failed flush joins those already waiting; the flush after heal() has
    // to write both groups, as the reopened store confirms.
    s.setInt("STR_TICKETS", 3);
    EXPECT_FALSE(s.flush());
    FaultVfs::heal();
    EXPECT_TRUE(s.flush()) << "the next flush after the disk has room saves everything";
    EXPECT_TRUE(s.canSave());
    EXPECT_TRUE(s.saveProblem().empty());
  }
  // Reads from the file what so far was proved just in memory.
  KeyValueStore again(file());
  EXPECT_EQ(again.getInt("STR_COINS"), 250);
  EXPECT_EQ(again.getString("C.active1"), "false");
  EXPECT_EQ(again.getInt("STR_TICKETS"), 3);
}

TEST_F(StoreTest, AReadOnlyProfileIsReadAndNeverReplaced) {
  saveProfile(4321);
  const std::string before = bytesOf(file());
  FaultVfs::install();
  FaultVfs::openReadOnly(true);
  {
    KeyValueStore s(file());
    EXPECT_EQ(s.saveFault(), SaveFault::ReadOnly) << s.saveProblem();
    EXPECT_EQ(s.getInt("STR_COINS"), 4321) << "not an empty profile";
    EXPECT_EQ(s.getString("UmName"), "phone");
    // The setter still works on a profile that cannot be saved: reads return 5000 while the file
    // keeps 4321, and flush() is what reports the failure.
    s.setInt("STR_COINS", 5000);
    EXPECT_EQ(s.getInt("STR_COINS"), 5000) << "the run goes on in memory";
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveProblem().find("moved"), std::string::npos) << s.saveProblem();
  }
  FaultVfs::heal();
  EXPECT_TRUE(backups().empty());
  // Compared after the store has closed, so a write made while closing would show too.
  EXPECT_EQ(bytesOf(file()), before);
}

TEST_F(StoreTest, ASecondStoreOnTheSameFileIsToldItIsInUseAndWritesNothing) {
  KeyValueStore first(file());
  first.setInt("STR_COINS", 3000);
  // Flushed before the second store opens, since that one can see just what has reached the file.
  first.flush();
  {
    KeyValueStore second(file());
    EXPECT_EQ(second.saveFault(), SaveFault::InUse) << second.saveProblem();
    EXPECT_NE(second.saveProblem().find("another copy"), std::string::npos) << second.saveProblem();
    EXPECT_EQ(second.getInt("STR_COINS"), 3000) << "it sees the profile as saved";
    // Accepted in the second store's memory alone. The first store still reads 3000 at the end.
    second.setInt("STR_COINS", 1);
    EXPECT_FALSE(second.flush());
  }
  first.setInt("STR_TICKETS", 12);
  EXPECT_TRUE(first.flush()) << "the owner goes on saving";
  EXPECT_EQ(first.getInt("STR_COINS"), 3000);
}

TEST_F(StoreTest, TheOwnersLockEndsWithIt) {
  { KeyValueStore first(file()); }
  // The braces above destroy the first store before this one opens; with both alive this would be
  // the in-use case.
  KeyValueStore next(file());
  EXPECT_TRUE(next.canSave()) << next.saveProblem();
}

TEST_F(StoreTest, AnUnusableFolderGivesAnUnsavedEmptyProfileAndOneLine) {
  std::ofstream(dir / "taken") << "a file where the folder should be";
  // Two ways for the folder to be impossible to create: a parent that is a regular file, and a
  // name of 5000 characters, far over the usual limit of 255 bytes.
  const fs::path cases[] = {dir / "taken" / "profile.db", dir / std::string(5000, 'x') / "profile.db"};
  for (const fs::path& where : cases) {
    // Shortened to 80 characters because the second path would otherwise flood the failure output.
    SCOPED_TRACE(where.string().substr(0, 80));
    KeyValueStore s(where);
    EXPECT_FALSE(s.canSave());
    EXPECT_EQ(s.saveFault(), SaveFault::Unusable) << s.saveProblem();
    EXPECT_EQ(s.getInt("STR_COINS", 2500), 2500);
    s.setInt("STR_COINS", 10);
    EXPECT_EQ(s.getInt("STR_COINS"), 10);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveProblem().find("moved"), std::string::npos) << s.saveProblem();
    EXPECT_EQ(s.saveProblem().find('\n'), std::string::npos);
  }
  // The file standing in the way must not be removed or overwritten to make room for a folder.
  EXPECT_EQ(bytesOf(dir / "taken"), "a file where the folder should be");
}

TEST_F(StoreTest, DamagedFilesMovedAsideInOneSecondKeepDistinctNames) {
  // Opening the stream truncates, so the second call replaces the fresh profile that the store
  // made after the first damage. The leading text marks which damage a backup holds.
  auto scribble = [&](const std::string& text) {
    std::ofstream out(file(), std::ios::binary);
    out << text;
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 31));
  };
  scribble("first damaged profile");
  { KeyValueStore s(file()); }
  scribble("second damaged profile");
  { KeyValueStore s(file()); }
  auto names = backups();
  ASSERT_EQ(names.size(), 2u);
  std::set<std::string> contents;
  // Six characters are enough to tell them apart: "first " with its space, and "second". Had one
  // backup overwritten the other, the set would hold a single entry.
  for (auto& n : names) contents.insert(bytesOf(dir / n).substr(0, 6));
  EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"})) << "each backup holds its own file";
}

TEST_F(StoreTest, TheRecoveryMessageOfADamagedPageIsOneLine) {
  {
    KeyValueStore s(file());
    // 400 values of 100 bytes come to about 40 KB, so the table spans several pages and the offset
    // used below lies well inside the file.
    for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  // Scribble over an inner page of the table, past the header: SQLite's check describes the
  // damage over several lines.
  {
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would truncate the file.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    // With 4096-byte pages this is byte 12296, 8 bytes into the fourth page. The 2000 bytes
    // written end inside that same page, leaving the file header intact.
    f.seekp(4096 * 3 + 8);
    for (int i = 0; i < 2000; ++i) f.put(static_cast<char>(0xA5 ^ i));
  }
  KeyValueStore s(file());
  ASSERT_FALSE(s.recoveryMessage().empty());
  EXPECT_EQ(s.recoveryMessage().find('\n'), std::string::npos) << s.recoveryMessage();
  EXPECT_TRUE(s.canSave()) << "a new profile replaces the damaged one";
  EXPECT_EQ(backups().size(), 1u);
}

}  // namespace

namespace {

// What the store wrote to stderr while `body` ran (its one-line log messages).
template <class Body>
std::string logOf(Body body) {
  // GoogleTest allows one stderr capture at a time, so calls to this helper must not be nested. A
  // store opened and closed within the body has its messages from both moments included.
  testing::internal::CaptureStderr();
  body();
  return testing::internal::GetCapturedStderr();
}

// Runs on the store's own connection. It gives -1 if the statement cannot be prepared or yields no
// row, which no real count can equal.
int sqlCount(KeyValueStore& s, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s.database(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  return n;
}

// The lock file taken from a running store, in each way it can go: a second copy started after
// it may own the profile, so the first keeps its changes in memory and never writes over the
// second's.
TEST_F(StoreTest, ALockFileTakenFromARunningStoreStopsItsSaving) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& lock)> take;
  };
  // Each entry takes the lock by path while the first store is still running.
  const Case cases[] = {
      {"removed", [](const fs::path& lock) { fs::remove(lock); }},
      {"moved away", [](const fs::path& lock) { fs::rename(lock, fs::path(lock) += ".old"); }},
      {"replaced by another file",
       [](const fs::path& lock) {
         // Removing first makes the new lock a different file under the same name; writing into
         // the old one would leave the same file in place.
         fs::remove(lock);
         std::ofstream(lock) << "";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, so neither a profile nor a lock from the previous one
    // can affect it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path lock = fs::path(file()) += ".lock";
    std::string log;
    {
      KeyValueStore first(file());
      first.setInt("STR_COINS", 100);
      ASSERT_TRUE(first.flush());
      c.take(lock);
      {
        // Opens while the first store is still alive, and may own the profile because the lock
        // path no longer leads to the file the first one holds.
        KeyValueStore second(file());
        ASSERT_TRUE(second.canSave()) << "the second copy found no lock: " << second.saveProblem();
        second.setInt("STR_COINS", 3100);  // its rewarded video
        EXPECT_TRUE(second.flush());
      }
      // Works out to 100 + 6000 = 6100, clearly different from the 3100 the second store has just
      // saved.
      first.setInt("STR_COINS", 3100 - 3000 + 3000 * 2);
      log = logOf([&] { EXPECT_FALSE(first.flush()); });
      EXPECT_EQ(first.saveFault(), SaveFault::LockLost) << first.saveProblem();
      EXPECT_NE(first.saveProblem().find(lock.string()), std::string::npos) << first.saveProblem();
      EXPECT_NE(first.saveProblem().find("another copy"), std::string::npos) << first.saveProblem();
      EXPECT_EQ(first.getInt("STR_COINS"), 6100) << "the run goes on, in memory";
      // A later change must fail as well: losing the lock is not a passing fault that the next
      // flush gets over.
      first.setInt("STR_TICKETS", 4);
      EXPECT_FALSE(first.flush());
    }
    // The capture covers the first failing flush alone, which must explain itself in exactly one
    // line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("lock file"), std::string::npos) << log;
    KeyValueStore after(file());
    // Read after the first store has closed as well, so this also shows that closing did not write
    // its 6100 or its tickets.
    EXPECT_EQ(after.getInt("STR_COINS"), 3100) << "the second copy's save stands";
    EXPECT_FALSE(after.hasKey("STR_TICKETS"));
  }
}

// The profile's file deleted while the store runs on it (alone, or with its log and index): the
// next commit writes everything back to the path, side tables and an open transaction's writes
// included, says so in one line, and saving goes on.
TEST_F(StoreTest, AFileDeletedUnderARunningStoreIsWrittenBackWhole) {
  struct Case {
    const char* what;
    // Suffixes appended to the profile's path, so "-wal" stands for profile.db-wal and an empty
    // one for the profile itself.
    std::vector<const char*> deleted;
    bool insideTransaction;
  };
  const Case cases[] = {
      {"the file", {""}, false},
      {"the file, its log and index", {"", "-wal", "-shm"}, false},
      {"the file, during a purchase", {""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string log;
    {
      KeyValueStore s(file());
      for (int i = 0; i < 300; ++i) s.setInt("C.active" + std::to_string(i), i);  // several pages
      s.setInt("STR_COINS", 4700);
      ASSERT_TRUE(s.flush());
      // A table the store knows nothing about, with one row already committed. Writing back just
      // the store's own keys would lose it.
      ASSERT_EQ(sqlite3_exec(s.database(), "CREATE TABLE scores (n); INSERT INTO scores VALUES (1)", nullptr,
                             nullptr, nullptr),
                SQLITE_OK);
      auto purchase = [&] {
        s.setInt("STR_COINS", 3700);
        s.setString("C.active1", "false");
        // Goes through the store's connection, so it belongs to the same pending work as the two
        // setters and must come back with them; the final count of 2 depends on it.
        sqlite3_exec(s.database(), "INSERT INTO scores VALUES (2)", nullptr, nullptr, nullptr);
      };
      auto remove = [&] {
        for (const char* suffix : c.deleted) fs::remove(fs::path(file()) += suffix);
      };
      if (c.insideTransaction) {
        log = logOf([&] {
          // The commit happens when this scope ends, so the transaction lives inside the captured
          // body; otherwise its log line would be missed.
          StoreTransaction tx(s);
          remove();
          purchase();
        });
      } else {
        // The file goes before the new writes are made, so the following flush is the commit that
        // has to notice the loss.
        remove();
        purchase();
        log = logOf([&] { EXPECT_TRUE(s.flush()); });
      }
      EXPECT_TRUE(s.canSave()) << s.saveProblem();
      EXPECT_TRUE(fs::exists(file())) << "written back before the run ends";
      s.setInt("STR_TICKETS", 12);
      EXPECT_TRUE(s.flush()) << "and saving goes on";
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("was deleted while the game ran"), std::string::npos) << log;
    EXPECT_NE(log.find(file().string()), std::string::npos) << log;
    KeyValueStore after(file());
    EXPECT_TRUE(after.recoveryMessage().empty()) << after.recoveryMessage();
    EXPECT_EQ(after.getInt("STR_COINS"), 3700);
    EXPECT_EQ(after.getString("C.active1"), "false");
    // The last of the 300 keys was not touched after the deletion, so it shows that old content is
    // restored along with the new changes.
    EXPECT_EQ(after.getInt("C.active299"), 299);
    EXPECT_EQ(after.getInt("STR_TICKETS"), 12);
    EXPECT_EQ(sqlCount(after, "SELECT count(*) FROM scores"), 2) << "the side table came back too";
  }
}

// Another file put in the profile's place is someone's own: never written over; this run keeps
// its changes in memory.
TEST_F(StoreTest, AFileReplacedUnderARunningStoreIsNeverWrittenOver) {
  const fs::path other = dir / "other" / "profile.db";
  {
    // Built by a real store, so the replacement is a valid profile: the refusal to write must come
    // from its being another file, not from damage.
    KeyValueStore s(other);
    s.setInt("STR_COINS", 5000);
  }
  const std::string otherBytes = bytesOf(other);
  {
    KeyValueStore s(file());
    s.setInt("STR_COINS", 100);
    ASSERT_TRUE(s.flush());
    // On POSIX the rename puts a different file at the path while the running store still has the
    // old one open.
    fs::rename(other, file());
    s.setInt("STR_COINS", 200);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveFault(), SaveFault::Replaced) << s.saveProblem();
    EXPECT_NE(s.saveProblem().find(file().string()), std::string::npos) << s.saveProblem();
    EXPECT_EQ(s.getInt("STR_COINS"), 200);
  }
  // Checked once the store has closed, so its 200 may not have slipped in at the end either.
  EXPECT_EQ(bytesOf(file()), otherBytes);
  KeyValueStore after(file());
  EXPECT_EQ(after.getInt("STR_COINS"), 5000);
}

// Damage that leaves every page readable: a key's bytes changed inside its page ("STR_COINS" to
// "XTR_COINS", out of the table's order) read as a missing key without the full check.
TEST_F(StoreTest, AKeyDamagedInsideItsPageIsADamagedFile) {
  {
    KeyValueStore s(file());
    for (const char* key : {"C.active1", "STR_COINS", "STR_TICKETS", "UmName"}) s.setInt(key, 4700);
  }
  std::string bytes = bytesOf(file());
  // Finding the key here relies on the closed store having left its rows in the main file; the
  // ASSERT stops the test if they are not there.
  size_t at = bytes.find("STR_COINS");
  ASSERT_NE(at, std::string::npos);
  // Each occurrence is changed, in the table and in an index alike. The new X keeps the search
  // from matching the same place again, so the loop moves on and ends. The length stays the same,
  // so nothing else in the file shifts.
  for (; at != std::string::npos; at = bytes.find("STR_COINS", at)) bytes[at] = 'X';
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
  KeyValueStore s(file());
  EXPECT_FALSE(s.recoveryMessage().empty()) << "not read as a profile with no coins";
  EXPECT_EQ(backups().size(), 1u);
  EXPECT_TRUE(s.canSave());
}

// A prefs table that is not of the store's shape would pile writes up as rows of the same key.
TEST_F(StoreTest, APrefsTableOfAnotherShapeIsADamagedFile) {
  struct Case {
    const char* schema;
    // The expected verdict: true means the table is accepted as it is, with no backup; false means
    // the file is moved aside. The two accepted schemas show that WITHOUT ROWID and a different
    // letter case are no reason to reject.
    bool ours;
  };
  const Case cases[] = {
      {"CREATE TABLE prefs (key, value)", false},  // no primary key
      {"CREATE TABLE prefs (key TEXT, value, PRIMARY KEY (value))", false},
      {"CREATE TABLE prefs (key TEXT PRIMARY KEY, value, note)", false},
      {"CREATE TABLE prefs (key INTEGER PRIMARY KEY, value)", false},
      {"CREATE VIEW prefs AS SELECT 'STR_COINS' AS key, 5000 AS value", false},
      {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", true},
      {"CREATE TABLE PREFS (KEY text PRIMARY KEY, VALUE)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    fs::remove_all(dir);
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    // The table is made with plain SQLite and closed before the store opens, so the store meets a
    // shape it did not create.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    {
      KeyValueStore s(file());
      EXPECT_EQ(s.recoveryMessage().empty(), c.ours) << s.recoveryMessage();
      EXPECT_EQ(backups().size(), c.ours ? 0u : 1u);
      s.setInt("STR_COINS", 5000);
      ASSERT_TRUE(s.flush());
      // A second save of the same key must replace the first. In a table without a key on that
      // column it would add a row, and the count at the end would be 2.
      s.setInt("STR_COINS", 4700);
      ASSERT_TRUE(s.flush());
    }
    KeyValueStore again(file());
    EXPECT_EQ(again.getInt("STR_COINS"), 4700) << "the last write is the one read";
    EXPECT_EQ(sqlCount(again, "SELECT count(*) FROM prefs WHERE key = 'STR_COINS'"), 1);
  }
}

TEST_F(StoreTest, AnEmptyFileIsSaidToHoldNoProfile) {
  // Opening and closing the stream leaves a file of zero bytes, which is neither a missing file
  // nor a damaged one.
  std::ofstream(file()).close();
  // The store lives and dies inside the body, so the single expected line covers its whole run.
  std::string log = logOf([&] {
    KeyValueStore s(file());
    EXPECT_TRUE(s.canSave());
    EXPECT_EQ(s.getInt("STR_COINS", 2500), 2500);
  });
  EXPECT_NE(log.find(file().string() + " is empty"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// Something that is not a file under the name of the log, its index or the lock: the folder
// cannot hold the profile's writes (it is not read-only), and the profile is read as saved.
TEST_F(StoreTest, ALogIndexOrLockThatIsNotAFileLeavesTheFolderUnusable) {
  struct Case {
    const char* suffix;
    bool folder;  // else a pipe
  };
  const Case cases[] = {{"-shm", true}, {"-wal", true}, {"-shm", false}, {".lock", false}};
  for (const Case& c : cases) {
    const fs::path side = fs::path(file()) += c.suffix;
    SCOPED_TRACE(side.filename().string() + (c.folder ? " folder" : " pipe"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    saveProfile(4321);
    // Taken before the obstacle is put in place, as the reference for the untouched profile.
    const std::string before = bytesOf(file());
    // Clears whatever the normal run may have left under that name, so that the folder or pipe can
    // be created; removing a path that does not exist is no error.
    fs::remove(side);
    if (c.folder) fs::create_directory(side);
    else ASSERT_EQ(mkfifo(side.c_str(), 0644), 0);
    {
      KeyValueStore s(file());
      EXPECT_EQ(s.saveFault(), SaveFault::Unusable) << s.saveProblem();
      // The message must name the obstacle itself, not just the profile, so that the player can
      // find what to remove.
      EXPECT_NE(s.saveProblem().find(side.string()), std::string::npos) << s.saveProblem();
      EXPECT_EQ(s.getInt("STR_COINS"), 4321) << "the profile as saved";
      s.setInt("STR_COINS", 1);
      EXPECT_FALSE(s.flush());
    }
    EXPECT_EQ(bytesOf(file()), before);
    // A folder must still be a folder, and a pipe must not have been turned into one.
    EXPECT_EQ(fs::is_directory(side), c.folder) << "left as it was";
  }
}

}  // namespace
