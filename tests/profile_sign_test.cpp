// The daily sign-in: the claim rule across midnight, month ends and a clock set back; the seven
// rewards in order; a claim that survives an abrupt end; the routine that notices midnight.
#include "engine/core/world.h"
#include "game/core/sound_manager.h"
#include "game/profile/sign.h"
#include "profile_fixture.h"

using engine::DateTime;
using game::Sign;

namespace profile_test {
namespace {

// Sets the device's local time, which the sign-in reads. The tests move from day to day this way
// without waiting.
void setNow(const DateTime& t) { engine::Device::setLocalNow(t); }

TEST_F(ProfileTest, TheClaimRuleFollowsCalendarDays) {
  struct Case {
    const char* what;
    DateTime last, now;
    int signNum;
    bool canSign;
    int days;
  };
  // Days() counts whole 24-hour periods and cuts towards zero, while CanSign() looks at the date.
  // From 31 January 12:00 to 31 March 9:00 is 59 days less 3 hours, so 58. Two minutes across
  // midnight are 0 days and yet a new date, so a claim is allowed. Going back 49 hours gives -2
  // and is claimable too, but the same day and month a year earlier is not. After seven claims the
  // date no longer matters.
  const Case cases[] = {
      {"never claimed", Sign::DefaultLastSign, {2025, 6, 1, 9, 0, 0}, 0, true, 2602},
      {"later the same day", {2025, 3, 10, 10, 0, 0}, {2025, 3, 10, 22, 0, 0}, 1, false, 0},
      {"two minutes across midnight", {2025, 3, 10, 23, 59, 0}, {2025, 3, 11, 0, 1, 0}, 1, true, 0},
      {"just short of a day, next date", {2025, 3, 10, 10, 0, 0}, {2025, 3, 11, 9, 59, 59}, 1, true, 0},
      {"31 January to 31 March", {2025, 1, 31, 12, 0, 0}, {2025, 3, 31, 9, 0, 0}, 2, true, 58},
      {"across a month end", {2025, 1, 31, 23, 0, 0}, {2025, 2, 1, 0, 30, 0}, 2, true, 0},
      {"leap day", {2024, 2, 28, 23, 0, 0}, {2024, 2, 29, 0, 10, 0}, 2, true, 0},
      {"across a year end", {2024, 12, 31, 23, 50, 0}, {2025, 1, 1, 0, 5, 0}, 3, true, 0},
      {"clock set back a day", {2025, 3, 10, 10, 0, 0}, {2025, 3, 9, 12, 0, 0}, 1, true, 0},
      {"clock set back two days", {2025, 3, 10, 10, 0, 0}, {2025, 3, 8, 9, 0, 0}, 1, true, -2},
      {"clock set back within the day", {2025, 3, 10, 10, 0, 0}, {2025, 3, 10, 8, 0, 0}, 1, false, 0},
      {"clock set back a year to the same date", {2025, 3, 10, 10, 0, 0}, {2024, 3, 10, 10, 0, 0}, 1, false, -365},
      {"a year later on the same date", {2024, 3, 10, 10, 0, 0}, {2025, 3, 10, 10, 0, 0}, 1, true, 365},
      {"all seven claimed", {2025, 3, 1, 10, 0, 0}, {2025, 3, 20, 10, 0, 0}, 7, false, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fields are filled in directly and Init() is not called, so the stored profile plays no
    // part in the rule.
    Sign sign;
    sign.lastSign = c.last;
    sign.signNum = c.signNum;
    setNow(c.now);
    EXPECT_EQ(sign.Days(), c.days);
    EXPECT_EQ(sign.CanSign(), c.canSign);
  }
}

// Init() takes the claim count and date from the store and works out canSign from the current
// time, so the clock has to be set before it.
TEST_F(ProfileTest, TheStoredClaimIsReadBackAndANewPlayerCanClaimAtOnce) {
  setNow({2025, 5, 5, 12, 0, 0});
  Sign fresh;
  fresh.Init();
  EXPECT_EQ(fresh.signNum, 0);
  EXPECT_EQ(fresh.lastSign, Sign::DefaultLastSign);
  EXPECT_TRUE(fresh.canSign);
  EXPECT_TRUE(fresh.ShowButtonAtOpen());
  EXPECT_FALSE(fresh.LockedMark(0)) << "today's card is open";
  EXPECT_TRUE(fresh.LockedMark(1));

  store->setInt("SIGNNUM", 3);
  // The date is stored as six separate numbers, joined here to 5 May 2025, 8:01:02. The clock
  // stands at noon of the same day, so the next claim must wait.
  for (auto [key, v] : {std::pair{"Year_STR", 2025}, {"Month_STR", 5}, {"Day_STR", 5}, {"Hour_STR", 8},
                        {"Minute_STR", 1}, {"Second_STR", 2}})
    store->setInt(key, v);
  Sign stored;
  stored.Init();
  EXPECT_EQ(stored.signNum, 3);
  EXPECT_EQ(stored.lastSign, (DateTime{2025, 5, 5, 8, 1, 2}));
  EXPECT_FALSE(stored.canSign);
  EXPECT_FALSE(stored.ShowButtonAtOpen());
  // Three claims cover cards 0 to 2. Card 3 is the next in line, neither claimed nor open yet.
  EXPECT_TRUE(stored.ClaimedMark(2));
  EXPECT_FALSE(stored.ClaimedMark(3));
  EXPECT_TRUE(stored.LockedMark(3)) << "not claimable until tomorrow";
}

class SignWeek : public ProfileTest {
 protected:
  // The base SetUp() has to run first, as it prepares what writeSheets() and startServices() work
  // on. Eight cars are needed because the last reward is car 6. The price of 50000 coins is above
  // the 25500 that the rewards can bring the balance to.
  void SetUp() override {
    ProfileTest::SetUp();
    std::vector<std::string> rows;
    for (int id = 0; id < 8; ++id) rows.push_back(carRow(id, id == 6 ? "Voriza" : "Car", 0, 50000, 0, 0, 150));
    writeSheets(carSheet(rows), defaultMapSheet());
    carCount = 8;
    startServices();
  }
};

TEST_F(SignWeek, SevenClaimsGiveTheRewardsInOrderWhateverDaysAreSkipped) {
  Sign sign;
  std::vector<std::string> toasts;
  int refreshes = 0;
  sign.showToast = [&](const std::string& t) { toasts.push_back(t); };
  sign.onBalancesChanged = [&] { ++refreshes; };
  setNow({2025, 1, 30, 23, 59, 0});
  sign.Init();
  // Across midnight, a month end, then gaps of days and of weeks: missed days cost nothing.
  const DateTime claims[] = {{2025, 1, 30, 23, 59, 30}, {2025, 1, 31, 0, 1, 0}, {2025, 2, 1, 0, 1, 0},
                             {2025, 2, 4, 18, 0, 0},    {2025, 2, 5, 7, 0, 0},  {2025, 3, 12, 12, 0, 0},
                             {2025, 3, 13, 12, 0, 0}};
  struct Expect {
    int coins, keys;
  };
  // Balances after each claim, starting from a new player's 2500 coins and 10 keys. The first
  // claim adds 5 keys, the next four add 3000, 4000, 6000 and 10000 coins (2500 + 3000 = 5500 and
  // so on), the sixth adds 10 keys, and the seventh gives the car and leaves both numbers alone.
  const Expect balances[] = {{2500, 15}, {5500, 15}, {9500, 15}, {15500, 15}, {25500, 15}, {25500, 25}, {25500, 25}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    setNow(claims[i]);
    EXPECT_TRUE(sign.CanSign());
    auto reward = sign.GetArardAndUplastSign();
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(pm().Coins(), balances[i].coins);
    EXPECT_EQ(pm().Tickets(), balances[i].keys);
    EXPECT_FALSE(sign.canSign);
    // A second claim at the same moment returns nothing, and the coins are compared again to show
    // that it paid nothing either.
    EXPECT_FALSE(sign.GetArardAndUplastSign().has_value()) << "one claim per day";
    EXPECT_EQ(pm().Coins(), balances[i].coins);
  }
  EXPECT_FALSE(cm().cars[6]->Locked()) << "the seventh reward is car 6";
  EXPECT_EQ(cm().cars[6]->CarnName(), "Voriza");
  const std::vector<std::string> expected = {"+ 5 Keys",     "+ 3000 Coins", "+ 4000 Coins", "+ 6000 Coin",
                                             "+ 10000 Coin", "+ 10 Keys",    "Log_in_7_days_to_get_Voriza"};
  EXPECT_EQ(toasts, expected);
  // The loop made 14 claim calls, half of them refused. Seven refreshes and seven toasts mean that
  // a refused claim stays silent.
  EXPECT_EQ(refreshes, 7);
  EXPECT_EQ(std::string(Sign::Rewards()[6].sound), "lucky");
  EXPECT_EQ(std::string(Sign::Rewards()[0].sound), "buy");
  EXPECT_EQ(std::string(Sign::Rewards()[1].sound), "FreeCoins");

  // Months later the date would allow a claim, so only the count of seven can be what keeps it
  // closed.
  setNow({2025, 12, 1, 10, 0, 0});
  Sign later;
  later.Init();
  EXPECT_EQ(later.signNum, 7);
  EXPECT_FALSE(later.canSign);
  EXPECT_FALSE(later.ShowButtonAtOpen()) << "nothing left to claim";
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(later.ClaimedMark(i));
    EXPECT_FALSE(later.LockedMark(i));
  }
  EXPECT_FALSE(later.GetArardAndUplastSign().has_value());
}

// Two claims on different days show that the later date replaces the earlier one: day 3 and hour 7
// are stored, not day 2 and hour 9. The test neither flushes nor stops anything before the copy,
// so count, date and reward must have been committed by the claim.
TEST_F(SignWeek, AClaimIsCommittedWithItsReward) {
  Sign sign;
  setNow({2025, 4, 2, 9, 30, 15});
  sign.Init();
  sign.GetArardAndUplastSign();  // 5 keys
  setNow({2025, 4, 3, 7, 0, 0});
  sign.GetArardAndUplastSign();  // 3000 coins
  auto crashed = crashCopy();
  EXPECT_EQ(crashed->getInt("SIGNNUM"), 2);
  EXPECT_EQ(crashed->getInt("Day_STR"), 3);
  EXPECT_EQ(crashed->getInt("Hour_STR"), 7);
  EXPECT_EQ(crashed->getInt("STR_TICKETS"), 15);
  EXPECT_EQ(crashed->getInt("STR_COINS"), 5500);
  EXPECT_EQ(crashed->getInt("Year_STR"), 2025);
  EXPECT_EQ(crashed->getInt("Month_STR"), 4);
}

TEST_F(SignWeek, TheOpenPanelShowsTheButtonTwoSecondsAfterMidnight) {
  engine::World world;
  // The sign-in is added to an object in a world because UpdateTime() is a routine, and
  // world.frame() is what moves it forward.
  auto* sign = world.create("sign panel")->add<Sign>();
  EXPECT_EQ(Sign::Insetace, sign);
  int shown = 0;
  sign->showSignButton = [&] { ++shown; };
  setNow({2025, 6, 9, 23, 59, 0});
  sign->Init();
  // The day's reward is claimed first. Otherwise the button would be due already, and midnight
  // would change nothing.
  ASSERT_TRUE(sign->GetArardAndUplastSign().has_value());
  setNow({2025, 6, 9, 23, 59, 57});
  EXPECT_FALSE(sign->ShowButtonAtOpen());
  sign->startRoutine(sign->UpdateTime());
  // Frames advance the world's time but not the device clock, which stays at 23:59:57 until
  // setNow() is called again.
  for (int i = 0; i < 100; ++i) world.frame(0.05);  // five seconds, still the same day
  EXPECT_EQ(shown, 0);
  setNow({2025, 6, 10, 0, 0, 2});
  for (int i = 0; i < 30; ++i) world.frame(0.05);  // 1.5 s: seen, then the 2-second wait
  EXPECT_EQ(shown, 0);
  // Another 40 frames add 2 seconds, 3.5 in all since the date changed, which covers the wait. The
  // count must be exactly 1, so the routine may not announce the same day twice.
  for (int i = 0; i < 40; ++i) world.frame(0.05);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(sign->CanSign());
  EXPECT_TRUE(sign->GetArardAndUplastSign().has_value());
}

}  // namespace
}  // namespace profile_test
