#pragma once
// The single-screen garage: the car page together with its own message window, its own leave
// action (back to "Start") and side buttons for leaderboards, achievements and settings,
// without the top bar and sub-tab bar. The second garage layout, chosen by a setting.
#include "engine/core/scene.h"
#include "game/core/game_context.h"
#include "game/screens/garage/car_page.h"
#include "game/ui/panel_base.h"

namespace game {

class IMGAni;
class MessageWindow;

class CarMainViewPresenter : public PanelBase<CarMainViewPresenter>, public CarPage, public IGetCoinsUpdate {
 public:
  MessageWindow* messageWindow = nullptr;
  std::shared_ptr<engine::SceneLoad> operation;
  IMGAni* imgdown = nullptr;  // the pointer highlight moved to the pressed side button
  engine::Button* btnRank = nullptr;
  engine::Button* btnLevel = nullptr;
  engine::Button* btnSet = nullptr;

  void ShowPanel();
  void UpdateCoins(bool showParticel) override { CarPage::UpdateCoins(showParticel); }

  // Handlers that differ from the car list's.
  void ShowColor();
  void OnBtnBackClick();
  void OnBtnNextClick();
  void OnBtnRankClick();
  void OnBtnLevelClick();
  void OnBtnSetClick();

  void awake() override;
  void start() override;

 protected:
  engine::Component& Self() override { return *this; }
  IGetCoinsUpdate* CoinsListener() override { return this; }
  void AfterColorBought() override;

 private:
  void Flash(engine::Button* at);
  engine::Routine AsyncLoading();
  engine::Routine FirstShow();
};

}  // namespace game
