/*
 * Turns each change of screen into an analytics event and a new shared game state, with an
 * interstitial request on pause, game over and exit, and then runs the caller's callback. Steps
 * that lead to a store page, sharing or a game-services screen first ask outward(), which test
 * mode turns off. All state is static, so callers need no instance.
 */
#include "game/services/game_manager.h"

#include "engine/core/log.h"
#include "game/services/ads_manager.h"
#include "game/services/game_settings.h"
#include "game/services/logs.h"
#include "game/services/u3d_call.h"
#include "platform/analytics.h"
#include "platform/host.h"
#include "platform/sharing.h"

namespace game {

std::string GameYm::packageName = "test";
GameStateYm GameYm::gameState = GameStateYm::MENU;

bool GameManager::bTesselRank = true;
bool GameManager::bTestMode = false;
bool GameManager::bShowYmAd = true;

const char* gameStateName(GameStateYm s) {
  switch (s) {
    case GameStateYm::NONE: return "NONE";
    case GameStateYm::MENU: return "MENU";
    case GameStateYm::EXIT: return "EXIT";
    case GameStateYm::PAUSE: return "PAUSE";
    case GameStateYm::GAMEPLAY: return "GAMEPLAY";
    case GameStateYm::GAMEOVER: return "GAMEOVER";
    case GameStateYm::MORE: return "MORE";
  }
  // Reached only by a value outside the enum, such as one made by a cast; it reads as NONE.
  return "NONE";
}

namespace {
// Outward steps are skipped in test mode. The state reports and their interstitials always go.
bool outward() { return !GameManager::bTestMode; }
void event(const char* name) { platform::Analytics::track(name); }
}  // namespace

// The new state is not compared with the old one, so setting the same state twice reports it
// twice.
void GameManager::SetGameState(GameStateYm gs) {
  platform::Analytics::track("SetGameState", gameStateName(gs));
  GameYm::gameState = gs;
}

void GameManager::GameStart() {
  event("GameStart");
  SetGameState(GameStateYm::MENU);
  engine::log::debug("Quorvel++GameStart");
}

void GameManager::LoadGame() {
  event("LoadGame");
  SetGameState(GameStateYm::GAMEPLAY);
  engine::log::debug("Quorvel++LoadGame");
}

// The callback comes last, so it already sees PAUSE in GameYm::gameState. It runs within this call
// and is not tied to the interstitial being shown or closed; an empty one is skipped. GameOver and
// ExitGame keep the same order.
void GameManager::GamePause(const Callback& action) {
  event("GamePause");
  AdsManager::ShowFullAds();
  SetGameState(GameStateYm::PAUSE);
  engine::log::debug("Quorvel++GamePause");
  if (action) action();
}

void GameManager::GameOver(const Callback& action) {
  event("GameOver");
  // Tries the Tessel start-up placement before any other interstitial, unlike pause and exit,
  // which ask for any ready one.
  AdsManager::ShowFullTesselAds();
  SetGameState(GameStateYm::GAMEOVER);
  engine::log::debug("Quorvel++GameOver");
  if (action) action();
}

void GameManager::ExitGame(const Callback& action) {
  event("ExitGame");
  AdsManager::ShowFullAds();
  SetGameState(GameStateYm::EXIT);
  engine::log::debug("Quorvel++ExitGame");
  if (action) action();
}

// The one change with a callback that requests no interstitial.
void GameManager::MoreGame(const Callback& action) {
  event("MoreGame");
  SetGameState(GameStateYm::MORE);
  engine::log::debug("Quorvel++MoreGame");
  if (action) action();
}

void GameManager::SetPackage(const std::string& pn) { GameYm::packageName = pn; }
void GameManager::SetShowYmAd(bool bShow) { bShowYmAd = bShow; }
// The flag is read at each call, so a change takes effect from the next banner request or outward
// step.
void GameManager::SetTestMode(bool bTest) { bTestMode = bTest; }
void GameManager::SetbTesselRank(bool bur) { bTesselRank = bur; }

void GameManager::RateGame() {
  event("RateGame");
  // The event above is tracked in test mode too; only the step out of the game is held back.
  if (outward()) U3dCall::RateGame();
}

void GameManager::ShareOther() {
  event("ShareOther");
  // The share text is a setting: a sentence followed by the game's store page.
  if (outward()) platform::Sharing::current().shareText(GameSettings::get().ShareMessage(), "");
}

void GameManager::OpenDownload(const std::string& pName) {
  event("OpenDownload");
  if (outward()) U3dCall::OpenDownload(pName);
}

void GameManager::ShowLeaderboardsRequested() {
  if (outward()) U3dCall::ShowLeaderboardsRequested();
}

void GameManager::ShowAchievementsRequested() {
  if (outward()) U3dCall::ShowAchievementsRequested();
}

void GameManager::submitScore(const std::string&, int) {}
void GameManager::unlockAchievement(const std::string&) {}

void GameManager::OpenPrivateURL() {
  if (!outward()) {
    LogsYm::Log("OpenPrivateURL");
    return;
  }
  // Players in the European Economic Area get the host's consent dialog, the rest the policy.
  platform::Host& host = platform::Host::current();
  // Nothing reads this variable; it is here for the loading alone, so removing it as unused would
  // drop that step.
  auto consent = host.newConsent();  // making one loads the host's consent class
  if (host.isLocationInEea())
    host.showConsentDialog();
  else
    platform::Sharing::current().openUrl(host.privacyPolicyUrl());
}

}  // namespace game
