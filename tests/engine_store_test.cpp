// The persistent key-value store: typed values, durability across a kill, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/store/kv_store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("highway-store-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path file() const { return dir / "profile.db"; }
};

TEST_F(StoreTest, TypedValuesRoundTripAndKindsDoNotMix) {
  {
    KeyValueStore s(file());
    s.setInt("STR_COINS", 2500);
    s.setFloat("CarOK0STR_COLOR_R", 0.25f);
    s.setString("UmName", "phone1234");
    s.setInt("negative", -7);
    EXPECT_EQ(s.getInt("STR_COINS"), 2500) << "visible at once, before any flush";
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
  KeyValueStore s(file());
  ASSERT_FALSE(s.recoveryMessage().empty());
  EXPECT_NE(s.recoveryMessage().find(file().string()), std::string::npos) << "the message names the file";
  bool movedAside = false;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("profile.db.damaged-", 0) == 0) movedAside = true;
  EXPECT_TRUE(movedAside);
  EXPECT_EQ(s.getInt("STR_COINS", 2500), 2500);
  s.setInt("STR_COINS", 10);
  s.flush();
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
