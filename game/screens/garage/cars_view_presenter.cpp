/*
 * Runs the car page of the garage in two states, browsing and colour mode, by switching the back,
 * next and colour buttons and the sub-tab bar around the shared CarPage panels. ShowPanel enters
 * browsing, ShowColor enters colour mode and LeaveColorMode returns from it. The bar may not exist
 * yet when the page opens, so subTabsPending carries that request over to update.
 */
#include "game/screens/garage/cars_view_presenter.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/screens/garage/car_top_ui.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/ui/ui_animation.h"

namespace game {

namespace {
void shown(engine::Object* o, bool s) {
  if (o) o->setActive(s);
}
void shown(engine::Button* b, bool s) {
  if (b) b->object().setActive(s);
}
engine::CanvasGroup* titleGroup(engine::Text* title) {
  return title ? title->object().getInParent<engine::CanvasGroup>() : nullptr;
}
// Returns false when the bar or its root is not there yet, which tells ShowPanel to try again
// later. Showing also sets the alpha to 1, because CarTopUI::awake leaves the group at 0 and an
// active bar would stay invisible.
bool showSubTabs(bool s) {
  CarTopUI* bar = CarTopUI::Instance;
  if (!bar || !bar->UIGameObject) return false;
  bar->UIGameObject->setActive(s);
  if (s)
    if (auto* group = bar->UIGameObject->get<engine::CanvasGroup>()) group->setAlpha(1);
  return true;
}
}  // namespace

void CarsViewPresenter::awake() {
  PanelBase::awake();
  engine::Time::setScale(1);
  RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
  RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
  RegisterBtn(btnColor, RegisterNull([this] { ShowColor(); }));
  BindCarControls();
  shown(btnBack, false);
  // Taken here, before ShowPanel shows a car, as a locked car slides these widgets away from their
  // rest positions.
  RecordRestPositions();
  if (auto* group = titleGroup(_texttip)) group->setAlpha(0);
  LinkShowroom();
}

IGetCoinsUpdate* CarsViewPresenter::CoinsListener() { return TopPanelManager::Instance; }

void CarsViewPresenter::ShowPanel() {
  SetShown(true);
  LinkShowroom();
  shown(CarPos, true);
  shown(btnBack, false);
  if (_texttip) _texttip->setText("CAR SELECTION");
  // The bar wakes with the page it sits on, which may slide in after this call.
  subTabsPending = !showSubTabs(true);
  if (auto* group = titleGroup(_texttip)) group->setAlpha(1);
  if (CarTopUI::Instance) CarTopUI::Instance->init();
  ShowCurrCar();
  UpdateCoins(false);
  if (SoundManager* sound = SoundManager::Instance) sound->KeepBGMPlaying(MusicName::BGM0);
  ShowBrowsingPanels();
  shown(btnNext, true);
  shown(btnColor, true);
}

// Repainting with the car's own colour comes first, so a previewed paint is gone when browsing
// resumes. CarTopUI also calls this before it opens the map page.
void CarsViewPresenter::LeaveColorMode() {
  ShowCarColor();
  ShowBrowsingPanels();
  shown(btnBack, false);
  if (CarTopUI::Instance) CarTopUI::Instance->init();
  showSubTabs(true);
  shown(btnNext, true);
  shown(btnColor, true);
}

void CarsViewPresenter::ShowColor() {
  PlayAudio(MusicName::ButtonClick);
  CarManager* cars = CarManager::Instance;
  if (!cars || !cars->currentCar) return;
  if (cars->currentCar->Locked()) {
    PlayAudio(MusicName::error);
    if (UIAnimation::Instance && btnBuyCar) UIAnimation::Instance->Rotateeee(&btnBuyCar->object());
    return;
  }
  shown(btnNext, false);
  shown(btnColor, false);
  shown(btnBack, true);
  showSubTabs(false);
  // A bar request still waiting is dropped too; LeaveColorMode shows the bar itself.
  subTabsPending = false;
  ShowColorPanels();
}

void CarsViewPresenter::OnBtnBackClick() {
  PlayAudio(MusicName::ButtonClick);
  // Outside colour mode the tap only makes its sound.
  if (!InColorMode()) return;
  LeaveColorMode();
}

void CarsViewPresenter::OnBtnNextClick() {
  PlayAudio(MusicName::ButtonClick);
  if (CurrentCarLocked()) return RefuseLockedCar();  // the button shows only for owned cars
  if (CarTopUI::Instance) CarTopUI::Instance->Highlight(1);
  if (MapViewPresenter* map = MapViewPresenter::Instance) {
    map->ShowPanel();
    map->ShowScene(true);
  }
}

// Retries the bar once it has an Instance, while the page is shown and not in colour mode. The
// flag is cleared first, so the highlight is not reset to the car tab on every frame.
void CarsViewPresenter::update() {
  if (!subTabsPending || !IsShown() || InColorMode() || !CarTopUI::Instance) return;
  subTabsPending = false;
  showSubTabs(true);
  CarTopUI::Instance->init();
}

}  // namespace game
