#include "game/screens/race/over_view_presenter.h"

#include "engine/core/time.h"
#include "game/profile/player_manager.h"
#include "game/screens/race/game_info_view_presenter.h"
#include "game/screens/race/game_view_presenter.h"

namespace game {

OverViewPresenter* OverViewPresenter::Instance = nullptr;

void OverViewPresenter::awake() { Instance = this; }
void OverViewPresenter::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void OverViewPresenter::ShowPanel(const OverArgs& args) {
  overArgs = std::make_unique<OverArgs>(args);
  ++timesShown;
  timer = 0;
  credited = false;
  setEnabled(true);
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->HidePanel();
}

void OverViewPresenter::HidePanel() {
  if (UIGameObject) UIGameObject->setActive(false);
}

void OverViewPresenter::update() {
  if (!overArgs || credited) return;
  // The crash plays on for two seconds before the results.
  timer += engine::Time::delta();
  if (timer < 2) return;
  credited = true;
  engine::Time::setScale(0);
  if (PlayerManager::Instance) PlayerManager::Instance->AddCoins(overArgs->totalCoins);
  if (GameInfoViewPresenter::Instance) GameInfoViewPresenter::Instance->HidePanel();
  if (UIGameObject) UIGameObject->setActive(true);
}

}  // namespace game
