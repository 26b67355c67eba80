/*
 * Holds the race's service object and passes calls on to the traffic pool, the run's rules object
 * and the pause screen. The constructor publishes the object through Instance. Each forwarding
 * call tests its target first, so it does nothing while that target does not exist.
 */
#include "game/core/game_mgr.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_context.h"
#include "game/profile/run_entry.h"
#include "game/race/game_controller.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/traffic/pool_w.h"

namespace game {

GameMgr* GameMgr::Instance = nullptr;

GameMgr::GameMgr() {
  aiNum = 12;
  garageName = "Garage";
  Instance = this;
}

// Clears Instance only when it still points here, so destroying an older object leaves a newer one
// reachable.
GameMgr::~GameMgr() {
  if (Instance == this) Instance = nullptr;
}

void GameMgr::LoadGame() {
  // Needs both the pool and the game context; if either is missing the pool is left unfilled
  // without a message. aiNum is 12 unless it was changed after construction.
  if (PoolW::Instance && GameContext::gameContext) PoolW::Instance->Init(GameContext::gameContext->ais, aiNum);
}

bool GameMgr::RestartGame() {
  // Payment comes first, so a refusal returns before the time scale or the scene is touched.
  if (RunEntry::PayRestart() != RunRefusal::None) return false;
  engine::Time::setScale(1);
  if (auto* w = engine::World::current()) w->loadScene(w->activeScene());
  if (PauseViewPresenter::Instance) PauseViewPresenter::Instance->SetDefController();
  return true;
}

void GameMgr::GameUpdate() {
  if (GameController) GameController->GameUpdate();
}

void GameMgr::ChangeCameraPosition() {
  if (GameController) GameController->ChangeCameraPosition();
}

}  // namespace game
