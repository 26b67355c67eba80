#include "game/core/game_mgr.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/race_hooks.h"

namespace game {

GameMgr* GameMgr::Instance = nullptr;

GameMgr::GameMgr() {
  aiNum = 12;
  garageName = "Garage";
  Instance = this;
}

GameMgr::~GameMgr() {
  if (Instance == this) Instance = nullptr;
}

void GameMgr::LoadGame() { RaceHooks::get().fillTrafficPool(aiNum); }

void GameMgr::RestartGame() {
  engine::Time::setScale(1);
  if (auto* w = engine::World::current()) w->loadScene(w->activeScene());
  RaceHooks::get().applySavedControls();
}

void GameMgr::GameUpdate() {
  if (GameController) RaceHooks::get().gameUpdate(GameController);
}

void GameMgr::ChangeCameraPosition() {
  if (GameController) RaceHooks::get().changeCameraPosition(GameController);
}

}  // namespace game
