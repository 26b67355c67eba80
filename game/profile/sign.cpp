/*
 * Hands out a fixed row of sign-in rewards, one per claim, judged by the device's local clock.
 * Init loads the last claim's time and the number of claims, and has to run before the checks,
 * which read both. A claim pays the reward at index signNum, then moves the time and the count
 * forward and stores them. UpdateTime waits for the date to change and then has the sign button
 * shown.
 */
#include "game/profile/sign.h"

#include "engine/store/kv_store.h"

#include "game/profile/car_manager.h"
#include "game/profile/player_manager.h"
#include "game/profile/typed_prefs.h"

namespace game {

namespace {
// Days since 1 January 1970 of a proleptic Gregorian date; any month or day value is taken
// arithmetically, so a damaged stored date still gives a number instead of failing.
long long daysFromCivil(long long y, long long m, long long d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end.
  y -= m <= 2;
  // Shifting negative years by 399 makes the division round down: year -1 gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long mp = (m + 9) % 12;
  // March is month 0, and the fraction gives the days before each month: for April, (153 * 1 + 2)
  // / 5 = 31.
  const long long doy = (153 * mp + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days; the last constant shifts the count so that 1 January
  // 1970 gives 0.
  return era * 146097 + doe - 719468;
}

long long secondsOf(const engine::DateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}
}  // namespace

const std::array<Sign::Reward, Sign::RewardCount>& Sign::Rewards() {
  static const std::array<Reward, RewardCount> rewards{{
      {5, 0, false, "buy", "+ 5 Keys"},
      {0, 3000, false, "FreeCoins", "+ 3000 Coins"},
      {0, 4000, false, "FreeCoins", "+ 4000 Coins"},
      {0, 6000, false, "FreeCoins", "+ 6000 Coin"},
      {0, 10000, false, "FreeCoins", "+ 10000 Coin"},
      {10, 0, false, "buy", "+ 10 Keys"},
      {0, 0, true, "lucky", "Log_in_7_days_to_get_Voriza"},
  }};
  return rewards;
}

Sign::Sign() { Insetace = this; }

Sign::~Sign() {
  if (Insetace == this) Insetace = nullptr;
}

void Sign::Init() {
  // Damaged parts of the date read as the nearest real one; the count stays within 0..7.
  lastSign.year = TypedPrefs::GetInt(Year, DefaultLastSign.year, 1970, 9999);
  lastSign.month = TypedPrefs::GetInt(Month, DefaultLastSign.month, 1, 12);
  lastSign.day = TypedPrefs::GetInt(Day, DefaultLastSign.day, 1, 31);
  lastSign.hour = TypedPrefs::GetInt(Hour, DefaultLastSign.hour, 0, 23);
  lastSign.minute = TypedPrefs::GetInt(Minute, DefaultLastSign.minute, 0, 59);
  lastSign.second = TypedPrefs::GetInt(Second, DefaultLastSign.second, 0, 59);
  signNum = TypedPrefs::GetInt(SIGNNUM, 0, 0, RewardCount);
  canSign = CanSign();
}

// Counts full 24-hour periods, not dates: from 23:00 to 01:00 the next day is 0.
int Sign::Days() const {
  long long diff = secondsOf(engine::Device::localNow()) - secondsOf(lastSign);
  return static_cast<int>(diff / 86400);  // integer division truncates toward zero
}

bool Sign::SameDayAsLastSign() const {
  engine::DateTime now = engine::Device::localNow();
  return now.day == lastSign.day && now.month == lastSign.month;
}

bool Sign::CanSign() const {
  // A count of RewardCount means every reward has been claimed. This check also keeps the index
  // into Rewards() in range when claiming.
  if (signNum > RewardCount - 1 || signNum < 0) return false;
  // SameDayAsLastSign ignores the year, so the same date a year later would look like the day of
  // the claim; the day count settles that case first.
  if (Days() > 1) return true;
  return !SameDayAsLastSign();
}

// Needs a full 24 hours, unlike CanSign: after a claim at 20:00, at 08:00 the next morning CanSign
// is true but this is false.
bool Sign::ShowButtonAtOpen() const { return signNum <= RewardCount - 1 && signNum >= 0 && Days() > 0; }

// Does not flush; the claim calls it inside its StoreTransaction.
void Sign::store() const {
  TypedPrefs::SetInt(SIGNNUM, signNum);
  TypedPrefs::SetInt(Year, lastSign.year);
  TypedPrefs::SetInt(Month, lastSign.month);
  TypedPrefs::SetInt(Day, lastSign.day);
  TypedPrefs::SetInt(Hour, lastSign.hour);
  TypedPrefs::SetInt(Minute, lastSign.minute);
  TypedPrefs::SetInt(Second, lastSign.second);
}

std::optional<Sign::Reward> Sign::GetArardAndUplastSign() {
  if (!CanSign()) {
    canSign = false;
    return std::nullopt;
  }
  // Taken before signNum goes up, which would select the next reward.
  const Reward reward = Rewards()[signNum];

  if (playSound) playSound(reward.sound);
  {
    // The claim and its reward commit together: an abrupt end can neither lose the reward nor
    // allow it twice.
    engine::StoreTransaction claim;
    lastSign = engine::Device::localNow();
    signNum += 1;
    store();
    if (auto* pm = PlayerManager::Instance) {
      if (reward.keys) pm->AddTickets(reward.keys);
      if (reward.coins) pm->AddCoins(reward.coins);
    }
    if (reward.unlocksCar) {
      auto* cm = CarManager::Instance;
      if (cm && RewardCarId < static_cast<int>(cm->cars.size()) && cm->cars[RewardCarId]->locked)
        cm->cars[RewardCarId]->Locked(false);
    }
  }
  // The callbacks come after the block, so they run once the transaction has ended and the
  // balances are updated.
  if (showToast) showToast(reward.toast);
  if (onBalancesChanged) onBalancesChanged();

  canSign = CanSign();
  return reward;
}

// Checks once a second until the date differs from the last claim's; if it already does, only the
// two-second wait remains.
engine::Routine Sign::UpdateTime() {
  while (Days() <= 1 && SameDayAsLastSign()) co_await engine::waitRealSeconds(1.0);
  co_await engine::waitRealSeconds(2.0);
  if (showSignButton) showSignButton();
}

}  // namespace game
