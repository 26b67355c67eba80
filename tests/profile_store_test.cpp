// The profile store: value encodings, first start, spending at the edges, best scores,
// durability of the currencies, and the achievement tiers' store round trip.
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <functional>

#include "game/profile/player.h"
#include "game/profile/sign.h"
#include "game/profile/typed_prefs.h"
#include "profile_fixture.h"

using game::Player;
using game::TypedPrefs;

namespace profile_test {
namespace {

// These tests drive the profile through its own calls, then check both what the live object
// reports and what lies under the raw store key. The fixture's store is shared by the test body
// and the code under test, so a test can plant a value behind the profile's back or look for a key
// that must stay missing. Restart tests tear down the manager first, then the store, then reopen
// and build a new manager, which has only the stored values to go by. The later tests plant
// out-of-range or wrongly typed values and expect each reader to bring them back into its own
// range.
TEST_F(ProfileTest, FlagsReadTrueOnlyForTheExactTextAndMissingKeysTakeTheDefault) {
  struct Case {
    const char* stored;  // nullptr: key missing
    bool def;
    bool expected;
  };
  // Each stored text is paired with the default opposite to the expected result, so a reader that
  // fell back to the default for odd text would fail. Stored "True" with default true must still
  // read false.
  const Case cases[] = {
      {nullptr, true, true}, {nullptr, false, false}, {"true", false, true}, {"false", true, false},
      {"True", true, false}, {"TRUE", true, false},   {"true ", true, false}, {"", true, false},
  };
  for (const auto& c : cases) {
    store->deleteKey("flag");
    // With nullptr the key stays deleted, so the text of the case before cannot leak into this
    // one.
    if (c.stored) store->setString("flag", c.stored);
    EXPECT_EQ(TypedPrefs::GetBool("flag", c.def), c.expected)
        << "stored " << (c.stored ? c.stored : "(missing)") << ", default " << c.def;
  }
  store->deleteKey("flag");
  EXPECT_FALSE(TypedPrefs::GetBool("flag")) << "the one-argument form reads a missing key as false";
  TypedPrefs::SetBool("flag", true);
  EXPECT_EQ(store->getString("flag"), "true");
  TypedPrefs::SetBool("flag", false);
  EXPECT_EQ(store->getString("flag"), "false");
}

TEST_F(ProfileTest, ColoursAreFourFloatsAndEachMissingPartTakesTheDefault) {
  TypedPrefs::SetColor("CarOK3", {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_FLOAT_EQ(store->getFloat("CarOK3STR_COLOR_R"), 0.1f);
  EXPECT_FLOAT_EQ(store->getFloat("CarOK3STR_COLOR_A"), 0.4f);
  store->deleteKey("CarOK3STR_COLOR_G");
  // Only G is missing. The four defaults differ, so g reading 8 shows that a missing part takes
  // the default of its own channel, while the other three keep their stored values.
  engine::Vec4 c = TypedPrefs::GetColor("CarOK3", {9, 8, 7, 6});
  EXPECT_FLOAT_EQ(c.r, 0.1f);
  EXPECT_FLOAT_EQ(c.g, 8.0f);
  EXPECT_FLOAT_EQ(c.b, 0.3f);
  EXPECT_FLOAT_EQ(c.a, 0.4f);
  EXPECT_EQ(TypedPrefs::Key("STR_TYPESCORE", 1), "STR_TYPESCORE1");
  EXPECT_EQ(TypedPrefs::Key("C.active", 12), "C.active12");
}

TEST_F(ProfileTest, FirstStartHasTheDefaultsAndStoresNothing) {
  // The pointer is not kept here. The manager is reached through PlayerManager::Instance, which
  // the restart tests delete before they build another.
  new game::PlayerManager();
  EXPECT_EQ(pm().Coins(), 2500);
  EXPECT_EQ(pm().Tickets(), 10);
  EXPECT_EQ(pm().Score0(), 0);
  EXPECT_EQ(pm().Score1(), 0);
  EXPECT_EQ(pm().Score2(), 0);
  EXPECT_EQ(pm().PlayGameNum(), 1);
  EXPECT_TRUE(pm().FristCC());
  EXPECT_TRUE(pm().FristHS());
  EXPECT_TRUE(pm().FristCCombo());
  EXPECT_TRUE(pm().FristErrorRoad());
  EXPECT_FALSE(pm().RateShowed());
  // Checked after the getters have run, so neither loading nor reading may save a default.
  for (const char* key : {"STR_COINS", "STR_TICKETS", "STR_TYPESCORE0", "STR_PLAY_GAME_NUM", "STR_FRIST_CC",
                          "STR_SHOW_RATE", "No Brake - Bronze", "Richie Rich - Bronze3"})
    EXPECT_FALSE(store->hasKey(key)) << key;
  for (const auto& tier : Player::AchievementTiers()) EXPECT_FALSE(*tier.flag) << tier.key;
}

TEST_F(ProfileTest, SpendingSucceedsWithExactlyTheBalanceAndRefusesOneShort) {
  new game::PlayerManager();
  // A negative amount lowers the balance: 2500 - 2500 + 700 leaves 700.
  pm().AddCoins(-2500 + 700);  // 700
  // GetCoins spends and reports success; Coins() is the plain reader.
  EXPECT_FALSE(pm().GetCoins(701));
  EXPECT_EQ(pm().Coins(), 700);
  EXPECT_EQ(store->getInt("STR_COINS"), 700) << "the refused spend wrote nothing new";
  EXPECT_TRUE(pm().GetCoins(700));
  EXPECT_EQ(pm().Coins(), 0);
  // The default of -1 tells a stored 0 from a missing key, which would also read as 0 with a
  // default of 0.
  EXPECT_EQ(store->getInt("STR_COINS", -1), 0);

  EXPECT_FALSE(pm().GetTickets(11));
  // No ticket change has succeeded yet, so the refused spend must leave the key absent.
  EXPECT_FALSE(store->hasKey("STR_TICKETS"));
  EXPECT_TRUE(pm().GetTickets(10));
  EXPECT_EQ(pm().Tickets(), 0);
  EXPECT_FALSE(pm().GetTickets(1));

  // The balance is 0 here, so the first add lands exactly on INT_MAX and the second would overflow
  // a plain int sum.
  pm().AddCoins(INT_MAX);
  pm().AddCoins(INT_MAX);
  EXPECT_EQ(pm().Coins(), INT_MAX) << "a balance past the store's range sticks at its end";
}

TEST_F(ProfileTest, BestScoresKeepOnlyHigherValues) {
  new game::PlayerManager();
  pm().Score1(500);
  pm().Score1(400);
  EXPECT_EQ(pm().Score1(), 500);
  store->setInt("STR_TYPESCORE1", 123);  // a marker: an equal write must not touch the store
  pm().Score1(500);
  EXPECT_EQ(store->getInt("STR_TYPESCORE1"), 123);
  pm().Score0(10);
  pm().Score1(30);
  pm().Score2(20);
  // The highest of the three modes: 10, 500 and 20. The 30 offered to Score1 did not replace its
  // 500.
  EXPECT_EQ(pm().BasetScore(), 500);
  EXPECT_FALSE(store->hasKey("STR_TYPESCORE3")) << "mode No keeps no best score";
}

TEST_F(ProfileTest, EveryValueRoundTripsThroughARestart) {
  new game::PlayerManager();
  pm().AddCoins(100);
  pm().AddTickets(5);
  pm().Score0(11);
  pm().Score1(22);
  pm().Score2(33);
  // From here on every value set differs from its first-start default, so one that was not saved
  // or loaded shows up after the restart.
  pm().PlayGameNum(4);
  pm().FristCC(false);
  pm().FristHS(false);
  pm().FristCCombo(false);
  pm().FristErrorRoad(false);
  pm().RateShowed(true);
  // The manager goes before the store it uses, and the store must be open again before the next
  // manager loads. The scores depend on this orderly close: the crash test shows that Score0 alone
  // is not committed when it is set.
  delete game::PlayerManager::Instance;
  store.reset();
  openStore();
  new game::PlayerManager();
  EXPECT_EQ(pm().Coins(), 2600);
  EXPECT_EQ(pm().Tickets(), 15);
  EXPECT_EQ(pm().Score0(), 11);
  EXPECT_EQ(pm().Score1(), 22);
  EXPECT_EQ(pm().Score2(), 33);
  EXPECT_EQ(pm().PlayGameNum(), 4);
  EXPECT_FALSE(pm().FristCC());
  EXPECT_FALSE(pm().FristHS());
  EXPECT_FALSE(pm().FristCCombo());
  EXPECT_FALSE(pm().FristErrorRoad());
  EXPECT_TRUE(pm().RateShowed());
}

TEST_F(ProfileTest, CoinAndTicketChangesSurviveAnAbruptEnd) {
  new game::PlayerManager();
  pm().AddCoins(1);
  pm().AddTickets(5);
  pm().GetTickets(2);
  pm().Score0(900);  // not committed on its own
  // Taken while the store is still open, with no orderly close. Coins are 2500 + 1 and tickets 10
  // + 5 - 2.
  auto crashed = crashCopy();
  EXPECT_EQ(crashed->getInt("STR_COINS"), 2501);
  EXPECT_EQ(crashed->getInt("STR_TICKETS"), 13) << "tickets are committed like coins";
  EXPECT_FALSE(crashed->hasKey("STR_TYPESCORE0")) << "the crash copy really shows only committed writes";
}

TEST_F(ProfileTest, AchievementTiersRoundTripThroughTheStore) {
  new game::PlayerManager();
  ASSERT_EQ(Player::AchievementTiers().size(), 21u);
  // These texts are also the store keys of the tiers, so a changed spelling would leave an already
  // saved tier unread.
  EXPECT_STREQ(Player::No_Brake_Bronze, "No Brake - Bronze");
  EXPECT_STREQ(Player::achievement_the_champion__sliver, "QvjYj0Tv-JxXXUUFAl");
  EXPECT_STREQ(Player::Richie_Rich_Bronze3, "Richie Rich - Bronze3");
  EXPECT_STREQ(Player::achievement_richie_rich__gold, "CgkIp3Wq-RmNEAIQFg");

  Player::B_On_Fire_Bronze(true);
  EXPECT_TRUE(Player::on_Fire_Bronze);
  EXPECT_EQ(store->getString("On Fire - Bronze"), "true");
  store->setString("Undeath - Bronze2", "yes");  // anything but "true" reads false
  store->setString("Coffee Break - Bronze3", "true");
  delete game::PlayerManager::Instance;
  // The flags are static and outlive the manager. Setting them through the pointers leaves the
  // store alone, and a load that skipped missing keys would leave them true.
  for (const auto& tier : Player::AchievementTiers()) *tier.flag = true;  // the load must set every flag
  store.reset();
  openStore();
  new game::PlayerManager();
  for (const auto& tier : Player::AchievementTiers()) {
    bool expected = std::string(tier.key) == "On Fire - Bronze" || std::string(tier.key) == "Coffee Break - Bronze3";
    EXPECT_EQ(*tier.flag, expected) << tier.key;
  }
  EXPECT_TRUE(Player::B_Coffee_Break_Bronze3());
  EXPECT_FALSE(Player::B_Undeath_Bronze2());
}

TEST_F(ProfileTest, ReachingATierWritesItOnce) {
  new game::PlayerManager();
  // Reach returns true only when the tier is newly gained, so a second call for the same tier
  // returns false.
  EXPECT_TRUE(Player::Reach(Player::The_Champion_Bronze, false));
  EXPECT_TRUE(Player::B_The_Champion_Bronze());
  EXPECT_EQ(store->getString("The Champion - Bronze"), "true");
  // The flag in memory stays true while the stored text changes, so a repeated write would replace
  // the marker.
  store->setString("The Champion - Bronze", "marker");
  EXPECT_FALSE(Player::Reach(Player::The_Champion_Bronze, false)) << "already held";
  EXPECT_EQ(store->getString("The Champion - Bronze"), "marker") << "not written again";
  EXPECT_FALSE(Player::Reach("No Such Tier", false));
}

}  // namespace
}  // namespace profile_test

namespace profile_test {
namespace {

// Damaged values under known keys, written as another program (or a bad disk) might leave them.
// Each key has its own rule; no balance ever shows wrapped or negative, no lock reads as open.
TEST_F(ProfileTest, DamagedStoredValuesReadByEachKeysRule) {
  using Read = std::function<long long()>;
  // The readers look up Instance when called, because every case starts and stops the services and
  // a pointer taken here would go stale.
  Read coins = [] { return game::PlayerManager::Instance->Coins(); };
  Read tickets = [] { return game::PlayerManager::Instance->Tickets(); };
  // A lock opens for the text 'false'; 'True' and the number 0 both leave it locked.
  Read locked1 = [] { return game::CarManager::Instance->cars[1]->Locked() ? 1 : 0; };
  Read mapLocked1 = [] { return game::MapManager::Instance->mapList[1]->Locked() ? 1 : 0; };
  struct Case {
    const char* key;
    // Being a literal, it also picks the stored type: integer, real, quoted text or blob.
    const char* sql;  // the stored value, as an SQL literal
    Read read;
    long long expected;
  };
  // Numbers out of range go to the nearest end: 5000000000 coins become INT_MAX and -50 becomes 0.
  // Numeric text such as '12000' is converted, while 'lots', a blob and 1e999, which SQLite reads
  // as infinity, fall back to the default of 2500. Ends differ by key: the play count starts at 1,
  // the speed level stops at INT_MAX - 1 so that one more still fits an int, and a colour part of
  // 7.5 becomes 1.0, read here as 100.
  const Case cases[] = {
      {"STR_COINS", "-50", coins, 0},
      {"STR_COINS", "5000000000", coins, INT_MAX},
      {"STR_COINS", "-5000000000", coins, 0},
      {"STR_COINS", "2500.9", coins, 2500},
      {"STR_COINS", "'12000'", coins, 12000},
      {"STR_COINS", "'lots'", coins, 2500},
      {"STR_COINS", "x'00ff'", coins, 2500},
      {"STR_COINS", "1e999", coins, 2500},
      {"STR_TICKETS", "-3", tickets, 0},
      {"STR_TYPESCORE1", "-1", [] { return game::PlayerManager::Instance->Score1(); }, 0},
      {"STR_PLAY_GAME_NUM", "0", [] { return game::PlayerManager::Instance->PlayGameNum(); }, 1},
      {"STR_PLAY_GAME_NUM", "99999999999", [] { return game::PlayerManager::Instance->PlayGameNum(); },
       game::Player::MaxPlayGameNum},
      {"C.active1", "'false'", locked1, 0},
      {"C.active1", "'True'", locked1, 1},
      {"C.active1", "0", locked1, 1},
      {"STR_MAPLOCKED1", "'no'", mapLocked1, 1},
      {"INT_SPEEDLEVEL1", "-4", [] { return game::CarManager::Instance->cars[1]->SpeedLevel(); }, 0},
      {"INT_SPEEDLEVEL1", "2147483647", [] { return game::CarManager::Instance->cars[1]->SpeedLevel(); },
       INT_MAX - 1},
      {"CAR_AD_NUM1", "-2", [] { return game::CarManager::Instance->cars[1]->AdNum(); }, 0},
      {"AD_NUM2", "-1", [] { return game::MapManager::Instance->mapList[2]->AdNum(); }, 0},
      {"STR_CONTROL", "7", [] { return game::SetManager::Instance->ControlType(); }, 2},
      {"STR_CAMERA", "-1", [] { return game::SetManager::Instance->CameraType(); }, 0},
      {"CarOK1STR_COLOR_R", "7.5", [] { return std::lround(game::CarManager::Instance->cars[1]->Color().r * 100); },
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.sql);
    store->deleteAll();
    ASSERT_TRUE(store->flush());
    std::string sql = std::string("INSERT INTO prefs VALUES('") + c.key + "', " + c.sql + ")";
    // Raw SQL goes round the typed setters, which could not leave such values.
    ASSERT_EQ(sqlite3_exec(store->database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Must follow the insert, so that the services load the damaged row; stopping them afterwards
    // makes the next case load afresh.
    startServices();
    EXPECT_EQ(c.read(), c.expected);
    stopServices();
  }
}

TEST_F(ProfileTest, DamagedSignInStateStillAllowsTheNextClaim) {
  // A fixed clock keeps the claim check independent of the day the test runs. The repaired date,
  // 31 December, is not this day.
  engine::Device::setLocalNow(engine::DateTime{2025, 6, 1, 12, 0, 0});
  store->setInt("SIGNNUM", -3);
  store->setInt("Month_STR", 13);
  store->setInt("Day_STR", 40);
  game::Sign sign;
  sign.Init();
  EXPECT_EQ(sign.signNum, 0) << "a negative count would block every claim";
  EXPECT_EQ(sign.lastSign.month, 12);
  EXPECT_EQ(sign.lastSign.day, 31);
  EXPECT_TRUE(sign.canSign);
  // Only the count changes, so the refused claim below comes from the count and not from the date.
  store->setInt("SIGNNUM", 99);
  sign.Init();
  EXPECT_EQ(sign.signNum, 7) << "past the last reward: all claimed";
  EXPECT_FALSE(sign.canSign);
}

TEST_F(ProfileTest, ABalanceNeverGoesBelowNothing) {
  new game::PlayerManager();
  pm().AddCoins(-1000000);
  EXPECT_EQ(pm().Coins(), 0);
  EXPECT_EQ(store->getInt("STR_COINS", -1), 0);
  // The extreme amount matters because INT_MIN has no positive counterpart in an int, so a limit
  // worked out by negating the amount would overflow.
  pm().AddTickets(INT_MIN);
  EXPECT_EQ(pm().Tickets(), 0);
}

}  // namespace
}  // namespace profile_test
