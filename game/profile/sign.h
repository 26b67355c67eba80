#pragma once
// The daily sign-in: seven rewards in a fixed order, one claim per calendar day of the device's
// local clock. Missed days cost nothing (the next claim gives the next reward); after the
// seventh claim nothing more is offered. The count of claims and the local date and time of
// the last one are stored.
//
// This is the panel's model: the claim rule, the rewards, the stored state, the day cards'
// marks and the routine that notices midnight while the panel is open. The garage's panel sits
// on the same object, draws the cards and buttons from ClaimedMark / LockedMark, and plugs its
// widgets in through the three hooks below.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/core/routine.h"

namespace game {

class Sign : public engine::Component {
 public:
  // The panel instance; set when the panel is created.
  static inline Sign* Insetace = nullptr;

  static constexpr const char* SIGNNUM = "SIGNNUM";
  static constexpr const char* Year = "Year_STR";
  static constexpr const char* Month = "Month_STR";
  static constexpr const char* Day = "Day_STR";
  static constexpr const char* Hour = "Hour_STR";
  static constexpr const char* Minute = "Minute_STR";
  static constexpr const char* Second = "Second_STR";
  static constexpr int RewardCount = 7;
  // The seventh reward unlocks this car of the roster.
  static constexpr int RewardCarId = 6;
  // With nothing stored the last claim reads as long ago, so a new player can claim at once.
  static constexpr engine::DateTime DefaultLastSign{2018, 4, 16, 10, 30, 5};

  struct Reward {
    int keys = 0;
    int coins = 0;
    bool unlocksCar = false;  // unlocks car RewardCarId
    const char* sound = "";
    const char* toast = "";
  };
  // The seven rewards, by claim number (signNum before the claim).
  static const std::array<Reward, RewardCount>& Rewards();

  Sign();
  ~Sign() override;

  int signNum = 0;  // rewards claimed so far, 0..7
  engine::DateTime lastSign = DefaultLastSign;
  bool canSign = false;

  // Hooks for the panel's widgets, each optional: the reward's sound, the timed toast, the top
  // bar's counters counting up to the new balances, and showing the claim button (after the
  // polling routine sees a new day).
  std::function<void(const std::string&)> playSound;
  std::function<void(const std::string&)> showToast;
  std::function<void()> onBalancesChanged;
  std::function<void()> showSignButton;

  // Reads the stored count and last claim and computes canSign. The garage calls it once each
  // time its scene starts.
  void Init();

  // Whole days from the last claim to now, truncated toward zero (negative if the clock went back).
  int Days() const;
  // Now falls on the last claim's day of the month and month (the year is not compared).
  bool SameDayAsLastSign() const;
  // The claim rule: rewards left, and either more than a day has passed or the calendar day
  // differs from the last claim's.
  bool CanSign() const;
  // Whether the claim button shows at once when the panel opens (rewards left and a full day
  // since the last claim); otherwise the panel hides it and polls with UpdateTime.
  bool ShowButtonAtOpen() const;

  // Day card i (0..6): claimed mark, and locked mark (unclaimed and not claimable now).
  bool ClaimedMark(int i) const { return i < signNum; }
  bool LockedMark(int i) const { return !(i < signNum || (i == signNum && canSign)); }

  // Claims today's reward: grants it (sound, credit, toast, top bar), stores the new count and
  // the claim's date and time, commits the store, and recomputes canSign. Refused (nothing
  // changes, no reward) when the rule does not allow a claim now.
  std::optional<Reward> GetArardAndUplastSign();

  // While the panel is open on the day of the last claim: tests the date every second; once a
  // new day has come, waits 2 seconds and shows the claim button. Start it with startRoutine.
  engine::Routine UpdateTime();

 private:
  void store() const;
};

}  // namespace game
