#include "game/screens/garage/gargae_main_view.h"

#include "game/core/game_manager.h"

namespace game {

void GargaeMainView::awake() { PanelBase::awake(); }
void GargaeMainView::start() { GameManager::GameStart(); }
void GargaeMainView::fixedUpdate() {}
void GargaeMainView::OnBtnBonusClick() {}
void GargaeMainView::OnBtnFreeCoin() {}
void GargaeMainView::OnBtnSetClick() {}
void GargaeMainView::OnBtnSignClick() {}
void GargaeMainView::OnBtnRankClick() {}
void GargaeMainView::OnBtnDowndowGame() {}

}  // namespace game
