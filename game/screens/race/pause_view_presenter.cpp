#include "game/screens/race/pause_view_presenter.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"
#include "game/screens/race/game_view_presenter.h"

namespace game {

PauseViewPresenter* PauseViewPresenter::Instance = nullptr;

// ---------------------------------------------------------------- countdown

void PauseAni::Show(std::function<void()> a) {
  action = std::move(a);
  t = 0;
  num = 4;
  object().setActive(true);
  object().setLocalScale(engine::Vec3(1));
}

void PauseAni::update() {
  // Real time: everything else is frozen while the countdown runs.
  const float dt = TimeWJ::DeltaTime;
  t += 2 * dt;
  engine::Vec3 s = object().localScale() - engine::Vec3(0.3f * dt);
  object().setLocalScale(s);
  if (t < 1) return;
  object().setLocalScale(engine::Vec3(1));
  num -= 1;
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio("Start_Timer");
  t = 0;
  if (num != 0) return;
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio("Start_Go");
  auto done = std::move(action);
  action = nullptr;
  object().setActive(false);
  if (done) done();
}

// ---------------------------------------------------------------- the pause service

void PauseViewPresenter::awake() { Instance = this; }
void PauseViewPresenter::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PauseViewPresenter::Pause() {
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->HidePanel();
  engine::Time::setScale(0);
  engine::AudioSource* clicks = SoundManager::Instance ? SoundManager::Instance->btnAudioSource : nullptr;
  for (auto* source : world().findAll<engine::AudioSource>())
    if (source != clicks) source->setEnabled(false);
}

void PauseViewPresenter::Resume() {
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->ShowPanel();
  engine::Time::setScale(1);
  for (auto* source : world().findAll<engine::AudioSource>()) {
    source->setEnabled(true);
    if (source->loop()) {
      source->stop();
      source->play();
    }
  }
  if (UIGameObject) UIGameObject->setActive(false);
}

void PauseViewPresenter::ShowPanel() {
  if (UIGameObject) UIGameObject->setActive(true);
  SetDefController();
}

void PauseViewPresenter::HidePanel() {
  if (UIGameObject) UIGameObject->setActive(false);
  if (pauseAni)
    pauseAni->Show([this] { Resume(); });
  else
    Resume();
}

void PauseViewPresenter::SetDefController() {
  SetManager* set = SetManager::Instance;
  if (!set) return;
  int type = set->ControlType();
  if (type < 0 || type > 2) return;
  LineCarControl* car = InputSystem::Instance ? InputSystem::Instance->lineCarControl : nullptr;
  if (car) car->wheelControl = type == 2;
  if (InputSystem::Instance) InputSystem::Instance->SwitchController(type);
}

void PauseViewPresenter::CreateFristTs(TStype ts) {
  if (!showTips) return;
  openTips.push_back(ts);
  Pause();
}

void PauseViewPresenter::CloseTip() {
  if (openTips.empty()) return;
  openTips.erase(openTips.begin());
  if (pauseAni)
    pauseAni->Show([this] { Resume(); });
  else
    Resume();
}

void PauseViewPresenter::CreateReminder() {
  if (!showTips) return;
  reminderOpen = true;
  Pause();
}

void PauseViewPresenter::CloseReminder() {
  if (!reminderOpen) return;
  reminderOpen = false;
  Resume();
}

void PauseViewPresenter::LoadScene(bool b) {
  engine::Time::setScale(1);
  if (b && GameMgr::Instance)
    world().loadScene(GameMgr::Instance->garageName);
  else
    world().loadScene(world().activeScene());
}

void PauseViewPresenter::onApplicationFocus(bool) {
  GameController* r = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  if (!r || !r->start || (GameMgr::Instance && GameMgr::Instance->over)) return;
  Pause();
  ShowPanel();
}

}  // namespace game
