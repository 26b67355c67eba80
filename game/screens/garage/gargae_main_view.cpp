/*
 * Connects the garage home page's buttons to their actions and moves the strip that scrolls by
 * itself. awake registers the handlers, then start calls GameManager::GameStart and prepares the
 * sign-in panel if one is wired. The handlers keep no state here: each passes the press on to a
 * service or another panel, and a sign-in, settings or share panel that does not exist is passed
 * over.
 */
#include "game/screens/garage/gargae_main_view.h"

#include "engine/core/time.h"
#include "engine/store/kv_store.h"
#include "game/core/game_context.h"
#include "game/core/sound_manager.h"
#include "game/profile/typed_prefs.h"
#include "game/screens/garage/bonus.h"
#include "game/screens/garage/set_view_presenter.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/screens/garage/sign_panel.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"
#include "game/services/sdk_game_services.h"
#include "game/ui/panel_animations.h"

namespace game {

namespace {
void click() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
}
}  // namespace

void GargaeMainView::awake() {
  PanelBase::awake();
  RegisterBtn(_btnFreecoin, RegisterNull([this] { OnBtnFreeCoin(); }));
  RegisterBtn(_btnSetting, RegisterNull([this] { OnBtnSetClick(); }));
  RegisterBtn(_btnSign, RegisterNull([this] { OnBtnSignClick(); }));
  RegisterBtn(_btnWheel, RegisterNull([this] { OnBtnBonusClick(); }));
  RegisterBtn(_btnRank, RegisterNull([this] { OnBtnRankClick(); }));
  // The four tiles share one handler, which is not told which of them was pressed.
  for (engine::Button* b : {_btnGame01, _btnGame02, _btnGame03, _btnGame04})
    RegisterBtn(b, RegisterNull([this] { OnBtnDowndowGame(); }));
  SdkGameServices::ShowOwnScoresIn(_textCoinking, _textLeve1, _textLeve2);
}

void GargaeMainView::start() {
  GameManager::GameStart();
  if (!sign) return;
  sign->Init();
  // The key is only ever read: with the game alone the panel waits for its button.
  if (sign->canSign() && TypedPrefs::GetInt(kFirstFirst, 1) != 1) sign->ShowSign();
}

void GargaeMainView::fixedUpdate() {
  if (!_objScrollbar) return;
  const float v = _objScrollbar->value();
  // The strip starts over only from a value of exactly 1, so it relies on setValue stopping there.
  // At the default 0.01 a second, a pass from 0 takes about 100 seconds.
  _objScrollbar->setValue(v == 1.0f ? 0.0f : v + engine::Time::delta() * _speed);
}

void GargaeMainView::OnBtnFreeCoin() {
  click();
  if (GameContext::gameContext)
    GameContext::gameContext->WatchVedio(AdGetType::GetCoinInGrage, nullptr, TopPanelManager::Instance);
}

void GargaeMainView::OnBtnSetClick() {
  click();
  AdsManager::ShowBanner();
  if (SetViewPresenter::Instance) SetViewPresenter::Instance->ShowSeting();
}

void GargaeMainView::OnBtnSignClick() {
  click();
  AdsManager::ShowBanner();
  if (sign) sign->ShowSign();
}

void GargaeMainView::OnBtnBonusClick() {
  click();
  // The free-chance button is shown only if an advert is ready, which is asked again at each
  // opening.
  if (Bonus* wheel = Bonus::Instance; wheel && wheel->btnFreeChance)
    wheel->btnFreeChance->object().setActive(AdsManager::IsReady());
  PlayPanel(_objBonus, kPanelIn);
}

void GargaeMainView::OnBtnRankClick() {
  TopPanelManager::ReportScores();
  SdkGameServices::ShowRanking();
}

void GargaeMainView::OnBtnDowndowGame() {
  GameManager::MoreGame([] {
    // Looked up when the callback runs, not when the tile is pressed.
    if (ShareViewPresenter::Instance) ShareViewPresenter::Instance->ShowPanelAndMore();
  });
}

}  // namespace game
