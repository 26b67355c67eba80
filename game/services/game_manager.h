#pragma once
// The one facade toward everything outside the game that is not an advertisement: state
// reports and analytics events at each change of screen, interstitials at some of them, store
// pages, sharing and the game-services screens. Outward steps are skipped in test mode.
#include <functional>
#include <string>

namespace game {

enum class GameStateYm { NONE = 0, MENU = 1, EXIT = 2, PAUSE = 3, GAMEPLAY = 4, GAMEOVER = 5, MORE = 6 };
const char* gameStateName(GameStateYm s);

// The two values the facade keeps for the host side.
struct GameYm {
  static std::string packageName;
  static GameStateYm gameState;
};

class GameManager {
 public:
  using Callback = std::function<void()>;

  static bool bTesselRank;
  static bool bTestMode;
  static bool bShowYmAd;

  static void GameStart();
  static void LoadGame();
  static void GamePause(const Callback& action);
  static void GameOver(const Callback& action);
  static void ExitGame(const Callback& action);
  static void MoreGame(const Callback& action);
  static void SetGameState(GameStateYm gs);

  static void SetPackage(const std::string& pn);
  static void SetShowYmAd(bool bShow);
  static void SetTestMode(bool bTest);
  static void SetbTesselRank(bool bur);

  static void RateGame();
  static void ShareOther();
  static void OpenDownload(const std::string& pName);
  static void ShowLeaderboardsRequested();
  static void ShowAchievementsRequested();
  // Hooks for the leaderboard report and the achievement unlock (game services).
  static void submitScore(const std::string& lbItem, int score);
  static void unlockAchievement(const std::string& amItem);
  static void OpenPrivateURL();
};

}  // namespace game
