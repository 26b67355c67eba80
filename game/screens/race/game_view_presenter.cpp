#include "game/screens/race/game_view_presenter.h"

#include "game/core/game_manager.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/screens/race/pause_view_presenter.h"

namespace game {

GameViewPresenter* GameViewPresenter::Instance = nullptr;

namespace {
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
}  // namespace

void GameViewPresenter::awake() { Instance = this; }
void GameViewPresenter::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameViewPresenter::ShowPanel() {
  if (UIGameObject) UIGameObject->setActive(true);
}
void GameViewPresenter::HidePanel() {
  if (UIGameObject) UIGameObject->setActive(false);
}
bool GameViewPresenter::Shown() const { return !UIGameObject || UIGameObject->activeInHierarchy(); }

void GameViewPresenter::UpdateImgFull(float f) { fuelFill = std::clamp(f * 0.1f, 0.0f, 1.0f); }

void GameViewPresenter::UseFull(bool flag) {
  if (GameController* r = rules()) {
    r->useFull = flag;
    r->CarFull(flag);
  }
}

void GameViewPresenter::OnHold(const std::string& name, bool state) {
  InputSystem* input = InputSystem::Instance;
  if (name == "btnSteerLeft") {
    if (input) input->left = state;
  } else if (name == "btnSteerRight") {
    if (input) input->right = state;
  } else if (name == "btnBrakeW" || name == "btnBrakeG" || name == "btnBrakeA1" || name == "btnBrakeA2") {
    if (input) input->Brake(state);
  } else if (name == "btnThrottleG" || name == "btnThrottleW" || name == "btnThrottleA") {
    if (input) input->Accel(state);
  } else if (name == "btnFull") {
    UseFull(state);
  }
}

void GameViewPresenter::OnHorn() {
  if (GameController* r = rules()) r->CarHorn();
}

void GameViewPresenter::OnCamera() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio("ButtonClick");
  if (GameController* r = rules()) r->SetCameraParent();
}

void GameViewPresenter::OnPause() {
  if (UIGameObject) UIGameObject->setActive(false);
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio("ButtonClick");
  PauseViewPresenter* pause = PauseViewPresenter::Instance;
  if (pause) pause->Pause();
  GameManager::GamePause([pause] {
    if (pause) pause->ShowPanel();
  });
}

}  // namespace game
