/*
 * Turns the game's lifecycle moments and menu requests into analytics events, one global state
 * value and text commands to the host. A lifecycle method reports its event first, then requests
 * an ad if it has one, sets the state, logs, and runs the caller's callback last. Commands to the
 * host pass the outward() gate, so test mode silences them while events, state changes and
 * callbacks still happen. A command with an argument travels as one string: verb, colon, argument.
 */
#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "game/core/game_settings.h"
#include "game/core/logs.h"
#include "platform/analytics.h"
#include "platform/host.h"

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
  // Reached only by a value outside the cases above, such as one cast from an integer, which then
  // reads as NONE.
  return "NONE";
}

namespace {
// Outward steps are skipped in test mode (on a phone, also inside the editor).
bool outward() { return !GameManager::bTestMode; }
// Returns nothing to the caller, so pausing, game over and exit carry on the same way whether or
// not an ad was requested.
void interstitial(const char* kind) {
  if (outward()) platform::Host::call(kind);
}
}  // namespace

// No comparison with the old state is made, so setting the same state twice reports it twice.
void GameManager::SetGameState(GameStateYm gs) {
  platform::Analytics::event("SetGameState", gameStateName(gs));
  GameYm::gameState = gs;
}

void GameManager::GameStart() {
  platform::Analytics::event("GameStart");
  SetGameState(GameStateYm::MENU);
  engine::log::debug("Quorvel++GameStart");
}

void GameManager::LoadGame() {
  platform::Analytics::event("LoadGame");
  SetGameState(GameStateYm::GAMEPLAY);
  engine::log::debug("Quorvel++LoadGame");
}

void GameManager::GamePause(const Callback& action) {
  platform::Analytics::event("GamePause");
  interstitial("ShowFullAds");
  SetGameState(GameStateYm::PAUSE);
  engine::log::debug("Quorvel++GamePause");
  // Runs after the state change, so the callback already finds PAUSE in gameState; an empty
  // callback is skipped.
  if (action) action();
}

void GameManager::GameOver(const Callback& action) {
  platform::Analytics::event("GameOver");
  interstitial("ShowFullTesselAds");
  SetGameState(GameStateYm::GAMEOVER);
  engine::log::debug("Quorvel++GameOver");
  if (action) action();
}

void GameManager::ExitGame(const Callback& action) {
  platform::Analytics::event("ExitGame");
  interstitial("ShowFullAds");
  SetGameState(GameStateYm::EXIT);
  engine::log::debug("Quorvel++ExitGame");
  if (action) action();
}

void GameManager::MoreGame(const Callback& action) {
  platform::Analytics::event("MoreGame");
  SetGameState(GameStateYm::MORE);
  engine::log::debug("Quorvel++MoreGame");
  if (action) action();
}

void GameManager::SetPackage(const std::string& pn) { GameYm::packageName = pn; }
void GameManager::SetShowYmAd(bool bShow) { bShowYmAd = bShow; }
void GameManager::SetTestMode(bool bTest) { bTestMode = bTest; }
void GameManager::SetbTesselRank(bool bur) { bTesselRank = bur; }

void GameManager::RateGame() {
  platform::Analytics::event("RateGame");
  // Uses the name held at the time of the call: until SetPackage replaces the initial value, the
  // host gets "openStore:test".
  if (outward()) platform::Host::call("openStore:" + GameYm::packageName);
}

void GameManager::ShareOther() {
  platform::Analytics::event("ShareOther");
  // The share text is a setting: a sentence followed by the game's store page.
  const GameSettings& settings = GameSettings::get();
  if (outward()) platform::Host::call("share:" + settings.shareText + " " + settings.storePageUrl);
}

void GameManager::OpenDownload(const std::string& pName) {
  platform::Analytics::event("OpenDownload");
  if (outward()) platform::Host::call("openStore:" + pName);
}

// Unlike RateGame or OpenDownload, this and the achievements request send no analytics event.
void GameManager::ShowLeaderboardsRequested() {
  if (outward()) platform::Host::call("showLeaderboard");
}

void GameManager::ShowAchievementsRequested() {
  if (outward()) platform::Host::call("showAchievements");
}

void GameManager::submitScore(const std::string&, int) {}
void GameManager::unlockAchievement(const std::string&) {}

void GameManager::OpenPrivateURL() {
  // Test mode leaves a log line in place of opening the page.
  if (!outward()) {
    LogsYm::Log("OpenPrivateURL");
    return;
  }
  platform::Host::call("openUrl:" + GameSettings::get().privacyPolicyUrl);
}

}  // namespace game
