/*
 * Forwards the race service's steps to the current RaceSession, and skips the forwarding when
 * there is none. The newest GameMgr becomes Instance.
 */
#include "game/core/game_mgr.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/race_session.h"
#include "game/profile/run_entry.h"

namespace game {

GameMgr* GameMgr::Instance = nullptr;

GameMgr::GameMgr() {
  aiNum = 12;
  garageName = "Garage";
  Instance = this;
}

GameMgr::~GameMgr() {
  // An older object destroyed after a newer one was created must leave the newer one's pointer
  // alone.
  if (Instance == this) Instance = nullptr;
}

void GameMgr::LoadGame() {
  if (RaceSession* race = RaceSession::current) race->FillTrafficPool(aiNum);
}

bool GameMgr::RestartGame() {
  // Payment comes first, so a refusal returns before the time scale or the scene is touched.
  if (RunEntry::PayRestart() != RunRefusal::None) return false;
  engine::Time::setScale(1);
  if (auto* w = engine::World::current()) w->loadScene(w->activeScene());
  if (RaceSession* race = RaceSession::current) race->ApplyStoredControls();
  return true;
}

void GameMgr::GameUpdate() {
  if (RaceSession* race = RaceSession::current) race->StepRules();
}

void GameMgr::ChangeCameraPosition() {
  if (RaceSession* race = RaceSession::current) race->StepCamera();
}

}  // namespace game
