// Purchases, rewards and claims are all or nothing: each one runs in a child process that is
// killed at its first write to disk, then at its second, and so on until one run gets to the
// end; after every kill the profile on disk holds either the whole change or none of it.
#include <sys/wait.h>

#include <functional>

#include "engine/core/device.h"
#include "fault_vfs.h"
#include "game/profile/sign.h"
#include "profile_fixture.h"

using fault_vfs::FaultVfs;

namespace profile_test {
namespace {

struct Stored {
  engine::KeyValueStore& s;
  int coins() const { return s.getInt("STR_COINS", 2500); }
  std::string flag(const char* key) const { return s.getString(key, "(missing)"); }
  int integer(const char* key) const { return s.getInt(key, 0); }
};

struct Purchase {
  const char* what;
  // Written to the profile before the purchase (the services themselves write nothing more at
  // start: car 0 and map 0 are stored as owned).
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, int>> ints;
  std::function<void()> run;  // on the booted services
  std::function<bool(const Stored&)> none, all;
};

class PurchaseKillTest : public ProfileTest {
 protected:
  fs::path profile() const { return dir / "killed" / "profile.db"; }

  void prepare(const Purchase& p) {
    fs::remove_all(dir / "killed");
    engine::KeyValueStore s(profile());
    s.setString("C.active0", "false");
    s.setString("STR_MAPLOCKED0", "false");
    s.setInt("STR_COINS", 10000);
    for (auto& [k, v] : p.texts) s.setString(k, v);
    for (auto& [k, v] : p.ints) s.setInt(k, v);
  }

  // Runs the purchase in a child killed just before its n-th write; true when it was killed,
  // false when it ran to the end.
  bool runKilledAt(const Purchase& p, int n) {
    pid_t child = fork();
    if (child == 0) {
      FaultVfs::install();
      engine::KeyValueStore s(profile());
      engine::KeyValueStore::setCurrent(&s);
      new game::GameDataGet();
      new game::CarManager(carCount);
      new game::PlayerManager();
      new game::SetManager();
      new game::MapManager();
      FaultVfs::killAtWrite(n);
      p.run();
      FaultVfs::heal();
      // What the purchase committed by itself, with no closing flush to help it.
      _exit(FaultVfs::writes() > 0 ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << p.what << ": the purchase wrote nothing";
    return false;
  }
};

TEST_F(PurchaseKillTest, AKillAtAnyWriteLeavesAllOfThePurchaseOrNone) {
  engine::Device::setLocalNow(engine::DateTime{2025, 6, 1, 12, 0, 0});
  const Purchase purchases[] = {
      {"buying car 1 for 1000 coins", {}, {}, [] { game::CarManager::Instance->cars[1]->UnlockWithCoins(); },
       [](const Stored& s) { return s.coins() == 10000 && s.flag("C.active1") == "(missing)"; },
       [](const Stored& s) { return s.coins() == 9000 && s.flag("C.active1") == "false"; }},
      {"an acceleration upgrade for 100 coins", {{"C.active1", "false"}}, {},
       [] { game::CarManager::Instance->cars[1]->Upgrade(game::CarFigure::Acc); },
       [](const Stored& s) { return s.coins() == 10000 && s.integer("INT_ACCLEVEL1") == 0; },
       [](const Stored& s) { return s.coins() == 9900 && s.integer("INT_ACCLEVEL1") == 1; }},
      {"buying map 1 for 500 coins", {}, {},
       [] { game::MapManager::Instance->UnlockWithCoins(*game::MapManager::Instance->mapList[1]); },
       [](const Stored& s) { return s.coins() == 10000 && s.flag("STR_MAPLOCKED1") == "(missing)"; },
       [](const Stored& s) { return s.coins() == 9500 && s.flag("STR_MAPLOCKED1") == "false"; }},
      {"a new paint for 1000 coins", {}, {},
       [] { game::CarManager::Instance->cars[0]->BuyColor({0.25f, 0.5f, 0.75f, 1}); },
       [](const Stored& s) { return s.coins() == 10000 && !s.s.hasKey("CarOK0STR_COLOR_R"); },
       [](const Stored& s) {
         return s.coins() == 9000 && s.s.getFloat("CarOK0STR_COLOR_R") == 0.25f &&
                s.s.getFloat("CarOK0STR_COLOR_A") == 1.0f;
       }},
      {"the last video toward map 2", {}, {{"AD_NUM2", 1}},
       [] { game::MapManager::Instance->AddWatchedVideo(*game::MapManager::Instance->mapList[2]); },
       [](const Stored& s) { return s.integer("AD_NUM2") == 1 && s.flag("STR_MAPLOCKED2") == "(missing)"; },
       [](const Stored& s) { return s.integer("AD_NUM2") == 2 && s.flag("STR_MAPLOCKED2") == "false"; }},
      {"the second sign-in reward, 3000 coins", {}, {{"SIGNNUM", 1}, {"Day_STR", 20}},
       [] {
         game::Sign sign;
         sign.Init();
         sign.GetArardAndUplastSign();
       },
       [](const Stored& s) { return s.coins() == 10000 && s.integer("SIGNNUM") == 1 && s.integer("Day_STR") == 20; },
       [](const Stored& s) { return s.coins() == 13000 && s.integer("SIGNNUM") == 2 && s.integer("Day_STR") == 1; }},
      {"the first sign-in reward, 5 keys", {}, {},
       [] {
         game::Sign sign;
         sign.Init();
         sign.GetArardAndUplastSign();
       },
       [](const Stored& s) { return s.integer("SIGNNUM") == 0 && !s.s.hasKey("STR_TICKETS"); },
       [](const Stored& s) { return s.integer("SIGNNUM") == 1 && s.integer("STR_TICKETS") == 15; }},
  };
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.what);
    int kills = 0;
    for (int n = 1; n < 200; ++n) {
      prepare(p);
      bool killed = runKilledAt(p, n);
      engine::KeyValueStore after(profile());
      ASSERT_TRUE(after.recoveryMessage().empty()) << after.recoveryMessage();
      Stored s{after};
      if (!killed) {
        EXPECT_TRUE(p.all(s)) << "finished, yet not all of it is saved";
        break;
      }
      ++kills;
      EXPECT_TRUE(p.none(s) || p.all(s)) << "killed at write " << n << ": coins " << s.coins();
    }
    EXPECT_GT(kills, 0) << "the purchase was never killed: nothing was written";
  }
}

}  // namespace
}  // namespace profile_test
