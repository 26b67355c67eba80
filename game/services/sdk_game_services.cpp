/*
 * Passes the game's scores and sign-in requests to the platform's game services and keeps the
 * player's own scores for the garage's texts. The static operations and the sign-in listeners
 * share one Shown record, so a text and its score may arrive in either order: scoreLoaded stores
 * and then shows, ShowOwnScoresIn registers and then shows. A successful sign-in runs
 * ReportScores, which submits the profile's figures and then asks for three of the boards back.
 */
#include "game/services/sdk_game_services.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "game/profile/player_manager.h"
#include "game/services/toast.h"
#include "platform/analytics.h"
#include "platform/game_services.h"

namespace game {

namespace {
platform::GameServices& services() { return platform::GameServices::current(); }

// What the garage shows: the signed-in name and the own scores last loaded, and the texts
// that show them.
struct Shown {
  std::map<std::string, int64_t> scores;
  // Weak, because a text can be destroyed with its screen while this record lives on; get() then
  // gives null and the text is skipped.
  engine::Weak<engine::Text> playName, coinking, leve1, leve2;
  engine::Signal<>::Id succeededId = 0, failedId = 0;
};
// Built at first use and kept until the program ends, so the static operations need no component
// instance to reach it.
Shown& shown() {
  static Shown s;
  return s;
}

// Compares contents, since board is a std::string. Null means a board without a text here, such as
// "leve3", or a text not registered or already gone.
engine::Text* textFor(const std::string& board) {
  Shown& s = shown();
  if (board == SdkGameServices::kCoinKing) return s.coinking.get();
  if (board == SdkGameServices::kLeve1) return s.leve1.get();
  if (board == SdkGameServices::kLeve2) return s.leve2.get();
  return nullptr;
}

// Writes only when both the text and a loaded score exist; otherwise the text keeps what it shows,
// so a missing score never appears as 0.
void showScore(const std::string& board) {
  auto it = shown().scores.find(board);
  if (engine::Text* t = textFor(board); t && it != shown().scores.end()) t->setText(std::to_string(it->second));
}

// An empty result leaves the map alone, so a figure loaded earlier stays on show.
void scoreLoaded(const std::string& board, std::optional<int64_t> score) {
  if (!score) {
    engine::log::debug("You don't have any score reported to leaderboard " + board);
    return;
  }
  if (board != SdkGameServices::kCoinKing && board != SdkGameServices::kLeve1 && board != SdkGameServices::kLeve2)
    return;
  shown().scores[board] = *score;
  showScore(board);
}

void signInSucceeded() {
  Toast::Show("Logged in successfully");
  // The boards may not know this player yet (nothing is reported while signed out): the
  // profile's scores go first, then the own scores are loaded to show.
  SdkGameServices::ReportScores();
  if (engine::Text* t = shown().playName.get()) t->setText(services().localUserName());
  platform::Analytics::track("UserLogin");
}

void signInFailed() {
  platform::Analytics::track("UserLoginFailed");
  Toast::Show("Login failed");
}
}  // namespace

bool SdkGameServices::IsSign() { return services().isSignedIn(); }

void SdkGameServices::ShowRanking() {
  if (!IsSign()) {
    services().signIn();
    return;
  }
  platform::Analytics::track("ShowRanking");
  services().showLeaderboardUI();
}

void SdkGameServices::RankingReportScore(int num) { services().reportScore(kCoinKing, num); }
void SdkGameServices::LeveOneReportScore(int num) { services().reportScore(kLeve1, num); }
void SdkGameServices::LeveTwoReportScore(int num) { services().reportScore(kLeve2, num); }
void SdkGameServices::LeveThreeReportScore(int num) { services().reportScore(kLeve3, num); }

void SdkGameServices::ReportScores() {
  PlayerManager* profile = PlayerManager::Instance;
  // Without a profile nothing is submitted and nothing is loaded either.
  if (!IsSign() || !profile) return;
  LeveOneReportScore(profile->Score0());
  LeveTwoReportScore(profile->Score1());
  LeveThreeReportScore(profile->Score2());
  RankingReportScore(profile->Coins());
  // The home page shows what the boards now hold (a new best of this session included).
  for (const char* board : {kCoinKing, kLeve1, kLeve2}) services().loadLocalUserScore(board, scoreLoaded);
}

// Emptying the scores makes PlayerScore give nullopt until a score is loaded again.
void SdkGameServices::GameServSignOut() {
  platform::Analytics::track("GameServSignOut");
  Toast::Show("Sign Out!!");
  services().signOut();
  // The texts keep what they show; a screen made after this starts from its own texts.
  shown().scores.clear();
}

std::string SdkGameServices::PlayerName() { return services().localUserName(); }

std::optional<int64_t> SdkGameServices::PlayerScore(const std::string& leaderboard) {
  // Looked up with find, since operator[] would add a 0 entry that showScore would then display.
  auto it = shown().scores.find(leaderboard);
  if (it == shown().scores.end()) return std::nullopt;
  return it->second;
}

void SdkGameServices::ShowPlayerNameIn(engine::Text* textPlayName) {
  if (!textPlayName) return;
  shown().playName = textPlayName;
  if (IsSign()) textPlayName->setText(PlayerName());
}

void SdkGameServices::ShowOwnScoresIn(engine::Text* textCoinking, engine::Text* textLeve1, engine::Text* textLeve2) {
  Shown& s = shown();
  if (textCoinking) s.coinking = textCoinking;
  if (textLeve1) s.leve1 = textLeve1;
  if (textLeve2) s.leve2 = textLeve2;
  for (const char* board : {kCoinKing, kLeve1, kLeve2}) showScore(board);
}

void SdkGameServices::awake() { world().dontDestroyOnLoad(&object()); }

// The ids are kept because onDisable needs them to remove these same two listeners.
void SdkGameServices::onEnable() {
  Shown& s = shown();
  s.succeededId = services().userLoginSucceeded.addListener(signInSucceeded);
  s.failedId = services().userLoginFailed.addListener(signInFailed);
}

void SdkGameServices::onDisable() {
  Shown& s = shown();
  services().userLoginSucceeded.removeListener(s.succeededId);
  services().userLoginFailed.removeListener(s.failedId);
  s.succeededId = s.failedId = 0;
}

void SdkGameServices::onDestroy() { shown().scores.clear(); }

}  // namespace game
