#pragma once
// The game's side of the platform's game services: sign-in and sign-out, the four
// leaderboards and their screen, and the signed-in player's name and own scores for the
// garage. The component sits on an object that survives scene changes and listens for the
// sign-in events; the operations are static so any screen can call them.
//
// Leaderboards, by the names the service knows them by: "CoinKing" (the coin balance),
// "Leve1", "leve2", "leve3" (the best scores of the modes One, Two and Timer).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class SdkGameServices : public engine::Component {
 public:
  static constexpr const char* kCoinKing = "CoinKing";
  static constexpr const char* kLeve1 = "Leve1";
  static constexpr const char* kLeve2 = "leve2";
  static constexpr const char* kLeve3 = "leve3";

  // A player is signed in to the game services.
  static bool IsSign();
  // Signed out: starts the sign-in and stops. Signed in: opens the leaderboards screen.
  static void ShowRanking();
  // Submits a score to one leaderboard; callers test IsSign() first.
  static void RankingReportScore(int num);    // "CoinKing"
  static void LeveOneReportScore(int num);    // "Leve1"
  static void LeveTwoReportScore(int num);    // "leve2"
  static void LeveThreeReportScore(int num);  // "leve3"
  // Signed in: the profile's best scores of the modes One, Two and Timer and its coin balance
  // to "Leve1", "leve2", "leve3" and "CoinKing", in that order, then the own scores loaded
  // again for the garage's texts. Signed out: nothing.
  static void ReportScores();
  // Signs out, with the toast "Sign Out!!".
  static void GameServSignOut();

  // The signed-in player's user name; empty while nobody is signed in.
  static std::string PlayerName();
  // The player's own score on "CoinKing", "Leve1" or "leve2" as last loaded (at the sign-in
  // and after each report). A sign-in reports the profile's scores before it loads them, so a player who never had a
  // score on a board (the first sign-in) sees the profile's own at once.
  static std::optional<int64_t> PlayerScore(const std::string& leaderboard);
  // The garage's texts for the player's name (the top bar) and own scores (the home page):
  // filled at once with what is known and again at each sign-in. A screen registers its
  // texts when it is created; a destroyed text is forgotten; null leaves one as it was.
  static void ShowPlayerNameIn(engine::Text* textPlayName);
  static void ShowOwnScoresIn(engine::Text* textCoinking, engine::Text* textLeve1, engine::Text* textLeve2);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace game
