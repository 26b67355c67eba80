/*
 * Keeps the player's record in step between memory and the key-value store. The constructor reads
 * each value with a default, the numbers also with an allowed range, and finishes with the
 * achievement flags. From then on a setter changes the field and writes it through, and the coin
 * and ticket setters also flush. The achievement flags are static, so they are shared by all
 * Player objects; one macro list generates their setters, their loading and the table that Reach
 * searches.
 */
#include "game/profile/player.h"

#include <climits>

#include "game/profile/typed_prefs.h"

namespace game {

// What a damaged stored value becomes, key by key: balances and best scores are never negative;
// the race count is at least 1 and far from the end of its range, so adding races never wraps.
Player::Player() : STR_COINS("STR_COINS"), STR_TICKETS("STR_TICKETS"), STR_TYPESCORE("STR_TYPESCORE") {
  coins = TypedPrefs::GetInt(STR_COINS, 2500, 0, INT_MAX);
  tickets = TypedPrefs::GetInt(STR_TICKETS, 10, 0, INT_MAX);
  fristCC = TypedPrefs::GetBool(STR_FRIST_CC, true);
  fristHS = TypedPrefs::GetBool(STR_FRIST_HS, true);
  fristCCombo = TypedPrefs::GetBool(STR_FRIST_CCOMBO, true);
  fristErrorRoad = TypedPrefs::GetBool(STR_FRIST_ERRORROAD, true);
  playGameNum = TypedPrefs::GetInt(STR_PLAY_GAME_NUM, 1, 1, MaxPlayGameNum);
  // Score0, Score1 and Score2 must build their keys from the same prefix and index as here, or a
  // best score would be written under one key and read from another.
  score0 = TypedPrefs::GetInt(TypedPrefs::Key(STR_TYPESCORE, 0), 0, 0, INT_MAX);
  score1 = TypedPrefs::GetInt(TypedPrefs::Key(STR_TYPESCORE, 1), 0, 0, INT_MAX);
  score2 = TypedPrefs::GetInt(TypedPrefs::Key(STR_TYPESCORE, 2), 0, 0, INT_MAX);
  rateShowed = TypedPrefs::GetBool(STR_SHOW_RATE, false);
  Chengjiu();
}

void Player::Coins(int value) {
  coins = value;
  TypedPrefs::SetInt(STR_COINS, value);
  TypedPrefs::Flush();
}

// Tickets are earned like coins, so their changes are committed as durably.
void Player::Tickets(int value) {
  tickets = value;
  TypedPrefs::SetInt(STR_TICKETS, value);
  TypedPrefs::Flush();
}

// Overwrites unconditionally: the test that a score beats the best is in PlayerManager::Score0.
// There is no flush here.
void Player::Score0(int value) {
  score0 = value;
  TypedPrefs::SetInt(TypedPrefs::Key(STR_TYPESCORE, 0), value);
}

void Player::Score1(int value) {
  score1 = value;
  TypedPrefs::SetInt(TypedPrefs::Key(STR_TYPESCORE, 1), value);
}

void Player::Score2(int value) {
  score2 = value;
  TypedPrefs::SetInt(TypedPrefs::Key(STR_TYPESCORE, 2), value);
}

void Player::PlayGameNum(int value) {
  playGameNum = value;
  TypedPrefs::SetInt(STR_PLAY_GAME_NUM, value);
}

void Player::FristCC(bool value) {
  fristCC = value;
  TypedPrefs::SetBool(STR_FRIST_CC, value);
}

void Player::FristHS(bool value) {
  fristHS = value;
  TypedPrefs::SetBool(STR_FRIST_HS, value);
}

void Player::FristCCombo(bool value) {
  fristCCombo = value;
  TypedPrefs::SetBool(STR_FRIST_CCOMBO, value);
}

void Player::FristErrorRoad(bool value) {
  fristErrorRoad = value;
  TypedPrefs::SetBool(STR_FRIST_ERRORROAD, value);
}

void Player::RateShowed(bool value) {
  rateShowed = value;
  TypedPrefs::SetBool(STR_SHOW_RATE, value);
}

// The list passes five arguments per tier, so each macro takes five even if it uses two. For
// No_Brake_Bronze this yields B_No_Brake_Bronze, which sets no_Brake_Bronze and stores it under
// the key "No Brake - Bronze".
#define HIGHWAY_DEFINE_TIER(Stem, field, keyText, idName, idText) \
  void Player::B_##Stem(bool value) {                             \
    field = value;                                                \
    TypedPrefs::SetBool(Stem, value);                             \
  }
HIGHWAY_ACHIEVEMENT_TIERS(HIGHWAY_DEFINE_TIER)
#undef HIGHWAY_DEFINE_TIER

void Player::Chengjiu() {
#define HIGHWAY_LOAD_TIER(Stem, field, keyText, idName, idText) field = TypedPrefs::GetBool(Stem, false);
  HIGHWAY_ACHIEVEMENT_TIERS(HIGHWAY_LOAD_TIER)
#undef HIGHWAY_LOAD_TIER
}

const std::array<Player::AchievementTier, 21>& Player::AchievementTiers() {
#define HIGHWAY_TIER_ROW(Stem, field, keyText, idName, idText) AchievementTier{Stem, idName, &field},
  // The rows hold the addresses of the static flags, so the table is built once and still shows
  // their current values. The size must match the macro list: a longer list does not compile, and
  // a shorter one leaves null keys that the comparison in Reach cannot take.
  static const std::array<AchievementTier, 21> tiers{{HIGHWAY_ACHIEVEMENT_TIERS(HIGHWAY_TIER_ROW)}};
#undef HIGHWAY_TIER_ROW
  return tiers;
}

bool Player::Reach(std::string_view key, bool report) {
  for (const auto& tier : AchievementTiers()) {
    if (key != tier.key) continue;
    if (*tier.flag) return false;
    *tier.flag = true;
    // The flag is set and stored before the reporter runs, so a reporter that calls Reach again
    // with this key gets false and cannot loop.
    TypedPrefs::SetBool(tier.key, true);
    if (report && achievementReporter) achievementReporter(tier.id);
    return true;
  }
  return false;
}

}  // namespace game
