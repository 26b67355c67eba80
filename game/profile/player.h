#pragma once
// The player's stored record: the two currencies (coins, and tickets, shown as "Keys"), the best
// score of each scoring mode, races started, the first-time-tip flags, the rating answer, and
// the 21 achievement tiers. Everything loads from the key-value store when the record is built
// (nothing is written for a fresh profile) and each setter writes its value back at once.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace game {

// Every achievement tier: property/flag stem, flag field, store key (also the tier's name),
// identifier constant and game-services identifier. Seven families, three tiers each.
#define HIGHWAY_ACHIEVEMENT_TIERS(X)                                                                                \
  X(No_Brake_Bronze, no_Brake_Bronze, "No Brake - Bronze", achievement_no_brake__bronze, "CgkIp3Wq-RmNEAIQAg")     \
  X(No_Brake_Bronze2, no_Brake_Bronze2, "No Brake - Bronze2", achievement_no_brake__sliver, "CgkIp3Wq-RmNEAIQCQ")  \
  X(No_Brake_Bronze3, no_Brake_Bronze3, "No Brake - Bronze3", achievement_no_brake__gold, "CgkIp3Wq-RmNEAIQEA")    \
  X(Around_the_World_Bronze, around_the_World_Bronze, "Around the World - Bronze",                                 \
    achievement_around_the_world__bronze, "CgkIp3Wq-RmNEAIQAw")                                                     \
  X(Around_the_World_Bronze2, around_the_World_Bronze2, "Around the World - Bronze2",                              \
    achievement_around_the_world__sliver, "CgkIp3Wq-RmNEAIQCg")                                                     \
  X(Around_the_World_Bronze3, around_the_World_Bronze3, "Around the World - Bronze3",                              \
    achievement_around_the_world__gold, "CgkIp3Wq-RmNEAIQEQ")                                                       \
  X(The_Champion_Bronze, the_Champion_Bronze, "The Champion - Bronze", achievement_the_champion__bronze,           \
    "DzfFo5Vm-ShCPSREIO")                                                                                           \
  X(The_Champion_Bronze2, the_Champion_Bronze2, "The Champion - Bronze2", achievement_the_champion__sliver,        \
    "QvjYj0Tv-JxXXUUFAl")                                                                                           \
  X(The_Champion_Bronze3, the_Champion_Bronze3, "The Champion - Bronze3", achievement_the_champion__gold,          \
    "GsmWv2Af-SuQYFRGOk")                                                                                           \
  X(On_Fire_Bronze, on_Fire_Bronze, "On Fire - Bronze", achievement_on_fire__bronze, "CgkIp3Wq-RmNEAIQBQ")         \
  X(On_Fire_Bronze2, on_Fire_Bronze2, "On Fire - Bronze2", achievement_on_fire__sliver, "CgkIp3Wq-RmNEAIQDA")      \
  X(On_Fire_Bronze3, on_Fire_Bronze3, "On Fire - Bronze3", achievement_on_fire__gold, "CgkIp3Wq-RmNEAIQEw")        \
  X(Coffee_Break_Bronze, coffee_Break_Bronze, "Coffee Break - Bronze", achievement_coffee_break__bronze,           \
    "CgkIp3Wq-RmNEAIQBg")                                                                                           \
  X(Coffee_Break_Bronze2, coffee_Break_Bronze2, "Coffee Break - Bronze2", achievement_coffee_break__sliver,        \
    "CgkIp3Wq-RmNEAIQDQ")                                                                                           \
  X(Coffee_Break_Bronze3, coffee_Break_Bronze3, "Coffee Break - Bronze3", achievement_coffee_break__gold,          \
    "CgkIp3Wq-RmNEAIQFA")                                                                                           \
  X(Undeath_Bronze, undeath_Bronze, "Undeath - Bronze", achievement_undeath__bronze, "CgkIp3Wq-RmNEAIQBw")         \
  X(Undeath_Bronze2, undeath_Bronze2, "Undeath - Bronze2", achievement_undeath__sliver, "CgkIp3Wq-RmNEAIQDg")      \
  X(Undeath_Bronze3, undeath_Bronze3, "Undeath - Bronze3", achievement_undeath__gold, "CgkIp3Wq-RmNEAIQFQ")        \
  X(Richie_Rich_Bronze, richie_Rich_Bronze, "Richie Rich - Bronze", achievement_richie_rich__bronze,               \
    "CgkIp3Wq-RmNEAIQCA")                                                                                           \
  X(Richie_Rich_Bronze2, richie_Rich_Bronze2, "Richie Rich - Bronze2", achievement_richie_rich__sliver,            \
    "CgkIp3Wq-RmNEAIQDw")                                                                                           \
  X(Richie_Rich_Bronze3, richie_Rich_Bronze3, "Richie Rich - Bronze3", achievement_richie_rich__gold,              \
    "CgkIp3Wq-RmNEAIQFg")

class Player {
 public:
  // Loads every value from the store (defaults for missing keys); writes nothing.
  Player();

  // Keys of the coin and ticket balances and the prefix of the best-score keys.
  std::string STR_COINS;
  std::string STR_TICKETS;
  std::string STR_TYPESCORE;
  static constexpr const char* STR_PLAY_GAME_NUM = "STR_PLAY_GAME_NUM";
  static constexpr const char* STR_FRIST_CC = "STR_FRIST_CC";
  static constexpr const char* STR_FRIST_HS = "STR_FRIST_HS";
  static constexpr const char* STR_FRIST_CCOMBO = "STR_FRIST_CCOMBO";
  static constexpr const char* STR_FRIST_ERRORROAD = "STR_FRIST_ERRORROAD";
  static constexpr const char* STR_SHOW_RATE = "STR_SHOW_RATE";
  // The largest race count read from the store: a billion races, never reached in play.
  static constexpr int MaxPlayGameNum = 1000000000;

  int coins = 2500;
  int tickets = 10;
  int score0 = 0;  // best score, mode One
  int score1 = 0;  // best score, mode Two
  int score2 = 0;  // best score, mode Timer
  int playGameNum = 1;  // races started plus one
  bool fristCC = true;  // overtake tip not shown yet
  bool fristHS = true;  // high-speed tip not shown yet
  bool fristCCombo = true;  // overtake-combo tip not shown yet
  bool fristErrorRoad = true;  // wrong-lane tip not shown yet
  bool rateShowed = false;  // the rating prompt was answered

  // Each setter sets the field and stores it. The coin setter also flushes the store.
  int Coins() const { return coins; }
  void Coins(int value);
  int Tickets() const { return tickets; }
  void Tickets(int value);
  int Score0() const { return score0; }
  void Score0(int value);
  int Score1() const { return score1; }
  void Score1(int value);
  int Score2() const { return score2; }
  void Score2(int value);
  int PlayGameNum() const { return playGameNum; }
  void PlayGameNum(int value);
  bool FristCC() const { return fristCC; }
  void FristCC(bool value);
  bool FristHS() const { return fristHS; }
  void FristHS(bool value);
  bool FristCCombo() const { return fristCCombo; }
  void FristCCombo(bool value);
  bool FristErrorRoad() const { return fristErrorRoad; }
  void FristErrorRoad(bool value);
  bool RateShowed() const { return rateShowed; }
  void RateShowed(bool value);

  // --- achievements ---
  // For each tier: the store key constant (e.g. No_Brake_Bronze = "No Brake - Bronze"), the
  // identifier constant (achievement_no_brake__bronze), the flag (no_Brake_Bronze) and the
  // property B_No_Brake_Bronze(), whose write sets the flag and stores it (no flush).
#define HIGHWAY_DECLARE_TIER(Stem, field, keyText, idName, idText) \
  static constexpr const char* Stem = keyText;                     \
  static constexpr const char* idName = idText;                    \
  static inline bool field = false;                                \
  static bool B_##Stem() { return field; }                         \
  static void B_##Stem(bool value);
  HIGHWAY_ACHIEVEMENT_TIERS(HIGHWAY_DECLARE_TIER)
#undef HIGHWAY_DECLARE_TIER

  // The high-score leaderboard.
  static constexpr const char* leaderboard_high_score = "EfzVi8Ur-OyRWSEOHJ";

  // Loads all 21 tier flags from the store, each defaulting to false.
  void Chengjiu();

  // One tier as data: its store key (also its name), its game-services identifier, its flag.
  struct AchievementTier {
    const char* key;
    const char* id;
    bool* flag;
  };
  // The 21 tiers, family by family, bronze first.
  static const std::array<AchievementTier, 21>& AchievementTiers();
  // Reaches a tier at most once: when the tier of that key is not yet held, stores true and,
  // when report is set, passes its identifier to the achievement reporter. Returns whether the
  // tier was newly reached; an unknown key reaches nothing.
  static bool Reach(std::string_view key, bool report);
  // Where reached tiers are reported, by game-services identifier: the boot hands it the host
  // facade's achievement hook. Unset, nothing is reported.
  static inline std::function<void(const std::string& id)> achievementReporter;
};

}  // namespace game
