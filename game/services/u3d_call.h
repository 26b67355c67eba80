#pragma once
// The game's calls into its Android side that the facade makes: store pages (through the
// store app) and the maker SDK's game-services screens.
#include <string>

namespace game {

class U3dCall {
 public:
  // The store page of this game (GameYm::packageName), or of another app.
  static void RateGame();
  static void OpenDownload(const std::string& pName);
  static void ShowLeaderboardsRequested();
  static void ShowAchievementsRequested();
};

}  // namespace game
