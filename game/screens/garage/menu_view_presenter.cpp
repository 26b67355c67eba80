/*
 * Runs the title menu's buttons. Play leads to AsyncLoading, which starts loading the garage scene
 * behind the cover and keeps the load in operation, which also turns later presses away. More and
 * quit go to GameManager with a callback that opens the matching face of the share screen, if
 * there is one.
 */
#include "game/screens/garage/menu_view_presenter.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/services/game_manager.h"

namespace game {

void MenuViewPresenter::awake() {
  PanelBase::awake();
  RegisterBtn(btnMore, RegisterNull([this] { OnBtnMoreClick(); }));
  RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
  RegisterBtn(btnExit, RegisterNull([this] { OnBtnExitClick(); }));
  MatchCanvasAspect(object(), kAspect854x480);
}

void MenuViewPresenter::start() {
  GameManager::GameStart();
  ShowPanel();
  // A run left while paused must not leave the menu frozen.
  engine::Time::setScale(1);
}

void MenuViewPresenter::OnBtnPlayClick() {
  // Nothing here clears operation again, so once a load has begun a press returns before the sound
  // and the cover.
  if (operation) return;  // one load
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
  if (go) go->setActive(true);
  SetShown(false);
  startRoutine(AsyncLoading());
}

engine::Routine MenuViewPresenter::AsyncLoading() {
  const std::string garage = GameMgr::Instance ? GameMgr::Instance->garageName : std::string("Garage");
  operation = world().loadSceneAsync(garage);
  // The routine lasts at least two seconds, however fast the load is; a null load ends the second
  // wait at once.
  co_await engine::waitSeconds(2);
  auto op = operation;
  co_await engine::waitUntil([op] { return !op || op->isDone(); });
}

void MenuViewPresenter::OnBtnMoreClick() {
  GameManager::MoreGame([] {
    if (ShareViewPresenter::Instance) ShareViewPresenter::Instance->ShowPanelAndMore();
  });
}

void MenuViewPresenter::OnBtnExitClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
  GameManager::ExitGame([] {
    if (ShareViewPresenter::Instance) ShareViewPresenter::Instance->ShowPanel();
  });
}

}  // namespace game
