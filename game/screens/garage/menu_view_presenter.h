#pragma once
// The title menu: play (to the garage, behind a cover while it loads), more games and quit
// (both through the share screen; quitting asks first).
#include <memory>

#include "engine/core/scene.h"
#include "engine/ui/selectable.h"
#include "game/ui/panel_base.h"

namespace game {

class MenuViewPresenter : public PanelBase<MenuViewPresenter> {
 public:
  engine::Button* btnMore = nullptr;
  engine::Button* btnPlay = nullptr;
  engine::Button* btnExit = nullptr;
  engine::Object* go = nullptr;  // the cover shown while the garage loads
  std::shared_ptr<engine::SceneLoad> operation;  // the load of "Garage", once play is pressed

  void ShowPanel() { SetShown(true); }
  void OnBtnPlayClick();
  void OnBtnMoreClick();
  void OnBtnExitClick();

  void awake() override;
  void start() override;

 private:
  engine::Routine AsyncLoading();
};

}  // namespace game
