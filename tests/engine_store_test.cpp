// The persistent key-value store: typed values, durability across a kill, transactions, damaged
// files, and files that cannot be written (full disk, read-only, in use, unusable folder).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/store/kv_store.h"
#include "fault_vfs.h"
#include "test_support/temp_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"highway-store"};
  void TearDown() override { fault_vfs::FaultVfs::uninstall(); }
  fs::path file() const { return dir / "profile.db"; }

  // A profile saved by an earlier, normal run.
  void saveProfile(int coins) {
    KeyValueStore s(file());
    s.setInt("STR_COINS", coins);
    s.setString("UmName", "phone");
  }
  std::string bytesOf(const fs::path& f) const {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::vector<std::string> backups() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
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
  again.deleteAll();
  EXPECT_FALSE(again.hasKey("STR_COINS"));
  EXPECT_FALSE(again.hasKey("a"));
}

TEST_F(StoreTest, TextsWithQuotesAndNulsAreStoredVerbatim) {
  KeyValueStore s(file());
  std::string odd = std::string("it's a \"key\"; DROP TABLE prefs;--\0tail", 39);
  s.setString(odd, odd);
  EXPECT_EQ(s.getString(odd), odd);
  EXPECT_TRUE(s.hasKey(odd));
  EXPECT_FALSE(s.hasKey("it's a \"key\"; DROP TABLE prefs;--"));
}

TEST_F(StoreTest, KilledWriterLeavesEveryFlushedValue) {
  // A child writes, flushes some values, writes more without flushing, and is killed.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore s(file());
    for (int i = 0; i < 200; ++i) s.setInt("flushed" + std::to_string(i), i);
    s.setString("STR_COINS", "kept");
    s.flush();
    for (int i = 0; i < 200; ++i) s.setInt("unflushed" + std::to_string(i), i);
    s.setString("STR_COINS", "lost");
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  KeyValueStore s(file());
  EXPECT_TRUE(s.recoveryMessage().empty()) << s.recoveryMessage();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(s.getInt("flushed" + std::to_string(i), -1), i);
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
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 31));
  }
  {
    KeyValueStore s(file());
    ASSERT_FALSE(s.recoveryMessage().empty());
    EXPECT_NE(s.recoveryMessage().find(file().string()), std::string::npos) << "the message names the file";
    EXPECT_EQ(backups().size(), 1u);
    EXPECT_EQ(s.getInt("STR_COINS", 2500), 2500);
    EXPECT_TRUE(s.canSave());
    s.setInt("STR_COINS", 10);
    s.flush();
  }
  KeyValueStore again(file());
  EXPECT_TRUE(again.recoveryMessage().empty());
  EXPECT_EQ(again.getInt("STR_COINS"), 10);
}

TEST_F(StoreTest, MissingFolderIsCreated) {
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
  EXPECT_TRUE(s.hasKey("null"));
  EXPECT_EQ(s.getInt("null", 9), 9);
}

// A transaction's writes reach the file only at its end, all together.
TEST_F(StoreTest, ATransactionCommitsItsWritesOnlyAtItsEnd) {
  KeyValueStore s(file());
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
    EXPECT_FALSE(committed("STR_COINS"));
    EXPECT_FALSE(committed("C.active1")) << "an inner scope commits nothing on its own";
    EXPECT_EQ(s.getInt("STR_COINS"), 100) << "but every write reads back at once";
  }
  EXPECT_TRUE(committed("STR_COINS"));
  EXPECT_TRUE(committed("C.active1"));
  // A deletion and a wipe are writes like the others.
  s.setInt("a", 1);
  s.flush();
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
  FaultVfs::install();
  FaultVfs::failWrites(1);
  // Two starts in the same second on a full disk.
  for (int start = 0; start < 2; ++start) {
    KeyValueStore s(file());
    EXPECT_EQ(s.getInt("STR_COINS"), 777) << "the player still sees the saved profile";
    EXPECT_TRUE(s.recoveryMessage().empty()) << s.recoveryMessage();
    s.setInt("STR_COINS", 900);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.canSave());
    EXPECT_EQ(s.saveFault(), SaveFault::DiskFull) << s.saveProblem();
    EXPECT_NE(s.saveProblem().find(file().string()), std::string::npos) << s.saveProblem();
    EXPECT_EQ(s.saveProblem().find("moved"), std::string::npos) << "nothing was moved: " << s.saveProblem();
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
    FaultVfs::failWrites(1);
    s.setInt("STR_COINS", 250);
    s.setString("C.active1", "false");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveFault(), SaveFault::DiskFull) << s.saveProblem();
    EXPECT_EQ(s.getInt("STR_COINS"), 250) << "the change is kept in memory";
    s.setInt("STR_TICKETS", 3);
    EXPECT_FALSE(s.flush());
    FaultVfs::heal();
    EXPECT_TRUE(s.flush()) << "the next flush after the disk has room saves everything";
    EXPECT_TRUE(s.canSave());
    EXPECT_TRUE(s.saveProblem().empty());
  }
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
    s.setInt("STR_COINS", 5000);
    EXPECT_EQ(s.getInt("STR_COINS"), 5000) << "the run goes on in memory";
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.saveProblem().find("moved"), std::string::npos) << s.saveProblem();
  }
  FaultVfs::heal();
  EXPECT_TRUE(backups().empty());
  EXPECT_EQ(bytesOf(file()), before);
}

TEST_F(StoreTest, ASecondStoreOnTheSameFileIsToldItIsInUseAndWritesNothing) {
  KeyValueStore first(file());
  first.setInt("STR_COINS", 3000);
  first.flush();
  {
    KeyValueStore second(file());
    EXPECT_EQ(second.saveFault(), SaveFault::InUse) << second.saveProblem();
    EXPECT_NE(second.saveProblem().find("another copy"), std::string::npos) << second.saveProblem();
    EXPECT_EQ(second.getInt("STR_COINS"), 3000) << "it sees the profile as saved";
    second.setInt("STR_COINS", 1);
    EXPECT_FALSE(second.flush());
  }
  first.setInt("STR_TICKETS", 12);
  EXPECT_TRUE(first.flush()) << "the owner goes on saving";
  EXPECT_EQ(first.getInt("STR_COINS"), 3000);
}

TEST_F(StoreTest, TheOwnersLockEndsWithIt) {
  { KeyValueStore first(file()); }
  KeyValueStore next(file());
  EXPECT_TRUE(next.canSave()) << next.saveProblem();
}

TEST_F(StoreTest, AnUnusableFolderGivesAnUnsavedEmptyProfileAndOneLine) {
  std::ofstream(dir / "taken") << "a file where the folder should be";
  const fs::path cases[] = {dir / "taken" / "profile.db", dir / std::string(5000, 'x') / "profile.db"};
  for (const fs::path& where : cases) {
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
  EXPECT_EQ(bytesOf(dir / "taken"), "a file where the folder should be");
}

TEST_F(StoreTest, DamagedFilesMovedAsideInOneSecondKeepDistinctNames) {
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
  for (auto& n : names) contents.insert(bytesOf(dir / n).substr(0, 6));
  EXPECT_EQ(contents, (std::set<std::string>{"first ", "second"})) << "each backup holds its own file";
}

TEST_F(StoreTest, TheRecoveryMessageOfADamagedPageIsOneLine) {
  {
    KeyValueStore s(file());
    for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  // Scribble over an inner page of the table, past the header: SQLite's check describes the
  // damage over several lines.
  {
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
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
