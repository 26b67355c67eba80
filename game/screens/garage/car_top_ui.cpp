/*
 * Handles taps on the three sub-tabs and decides whether the car page, the map list or the mode
 * list comes up. The tab state lives in the highlight graphics, which Highlight writes and
 * Highlighted reads back. Taps reach the pages through their static Instance pointers, and a
 * missing page is skipped. A locked current car stops the way to maps and modes, and colour mode
 * is left before the map page opens.
 */
#include "game/screens/garage/car_top_ui.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/screens/garage/cars_view_presenter.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/top_panel_manager.h"
#include "game/ui/panel_animations.h"
#include "game/ui/ui_animation.h"

namespace game {

namespace {
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
// Without a manager or a current car this answers false, so the tabs do not refuse.
bool currentCarLocked() {
  CarManager* cm = CarManager::Instance;
  return cm && cm->currentCar && cm->currentCar->Locked();
}
void toast(const char* text) {
  if (MessageWindow::Instance) MessageWindow::Instance->ShowMessageTusi(text);
}
// The car page's buy button draws the eye: that is what the refusal asks for.
void pointAtBuyButton() {
  if (CarsViewPresenter* cars = CarsViewPresenter::Instance) cars->DrawEyeToBuyButton();
}
// Leaving the car page while painting undoes the preview (an unbought paint never reaches a run).
void leaveColorMode() {
  if (CarsViewPresenter* cars = CarsViewPresenter::Instance; cars && cars->InColorMode()) cars->LeaveColorMode();
}
engine::Object* highlightOf(engine::Object* tab) { return tab ? tab->child(0) : nullptr; }
}  // namespace

void CarTopUI::awake() {
  PanelBase::awake();
  // Invisible until the car page opens and turns the bar's group visible.
  if (UIGameObject)
    if (auto* group = UIGameObject->get<engine::CanvasGroup>()) group->setAlpha(0);
  RegisterBtn(_btnGarage, RegisterNull([this] { OnBtnGarageClick(); }));
  RegisterBtn(_btnMap, RegisterNull([this] { OnBtnMapClick(); }));
  RegisterBtn(_btnModel, RegisterNull([this] { OnBtnModelClick(); }));
  init();
}

void CarTopUI::start() {
  if (SoundManager* sound = SoundManager::Instance) sound->KeepBGMPlaying(MusicName::BGM0);
  // The lower bound is tested before the cast, since -1 as a size_t would pass as a huge index.
  if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(panels.size()))
    currentPanel = panels[static_cast<size_t>(currentPanelIndex)];
}

void CarTopUI::init() {
  Highlight(0);
  if (currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(panels.size()))
    currentPanel = panels[static_cast<size_t>(currentPanelIndex)];
}

// A k that matches no tab, such as -1, switches every highlight off.
void CarTopUI::Highlight(int k) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (engine::Object* mark = highlightOf(buttons[i]))
      if (auto* g = mark->get<engine::Graphic>()) g->setEnabled(static_cast<int>(i) == k);
}

// Gives the first tab whose highlight graphic is enabled, or -1 when none is.
int CarTopUI::Highlighted() const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (engine::Object* mark = highlightOf(buttons[i]))
      if (auto* g = mark->get<engine::Graphic>(); g && g->enabled()) return static_cast<int>(i);
  return -1;
}

void CarTopUI::OnBtnGarageClick() {
  Highlight(0);
  if (MapViewPresenter::Instance) MapViewPresenter::Instance->HidePanel();
  if (TopPanelManager* top = TopPanelManager::Instance; top && top->panels.size() > 1)
    PlayPanel(top->panels[1], kPanelIn);
  if (CarsViewPresenter::Instance) CarsViewPresenter::Instance->ShowPanel();
}

void CarTopUI::OnBtnMapClick() {
  // The refusal returns before anything changes, so the highlight and the open page stay as they
  // were.
  if (currentCarLocked()) {
    play(MusicName::error);
    if (buttons.size() > 1 && buttons[1] && UIAnimation::Instance) UIAnimation::Instance->Rotateeee(buttons[1]->child(1));
    toast(kUnlockFirst);
    pointAtBuyButton();
    return;
  }
  // This must come before Highlight(1): LeaveColorMode runs init, which puts the highlight back on
  // tab 0.
  leaveColorMode();
  Highlight(1);
  if (MapViewPresenter* map = MapViewPresenter::Instance) {
    map->ShowPanel();
    map->ShowScene(true);
  }
}

// The outcome depends on what the map page shows. With its scene list active, the tap moves on to
// the mode list; with the mode list already active, nothing happens. Otherwise the tap is refused
// with the error sound, and an owned car is taken to the map list.
void CarTopUI::OnBtnModelClick() {
  MapViewPresenter* map = MapViewPresenter::Instance;
  const bool mapOpen = map && map->UIGameObject && map->UIGameObject->activeSelf();
  if (mapOpen && map->imgScene && map->imgScene->activeSelf()) {
    play(MusicName::ButtonClick);
    map->ShowType(true);
    Highlight(2);
    return;
  }
  if (mapOpen && map->imgType && map->imgType->activeSelf()) return;
  // From the car page: a mode is chosen only after the map list was passed.
  play(MusicName::error);
  if (buttons.size() > 2 && buttons[2] && UIAnimation::Instance) UIAnimation::Instance->Rotateeee(buttons[2]->child(1));
  if (currentCarLocked()) {
    toast(kUnlockFirst);
    pointAtBuyButton();
    return;
  }
  leaveColorMode();
  if (map) {
    map->ShowPanel();
    map->ShowScene(true);
  }
  // Tab 1 lights up, not 2, because the player lands on the map list; a second tap, with that list
  // active, reaches the modes.
  Highlight(1);
}

}  // namespace game
