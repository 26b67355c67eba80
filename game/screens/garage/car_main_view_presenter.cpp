/*
 * Runs the car page as a complete garage screen. awake() binds the buttons, records the layout and
 * shows the page, and start() shows it once more a frame later. After that the button handlers
 * drive it, and colour mode changes what the back, colour and settings buttons do. Leaving clears
 * the showroom, then loads the "Start" scene in a routine whose stored operation also blocks a
 * second departure.
 */
#include "game/screens/garage/car_main_view_presenter.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/sound_manager.h"
#include "game/profile/car_manager.h"
#include "game/screens/garage/map_view_presenter.h"
#include "game/screens/garage/message_window.h"
#include "game/screens/garage/set_view_presenter.h"
#include "game/services/game_manager.h"
#include "game/ui/anim/img_ani.h"
#include "game/ui/ui_animation.h"

namespace game {

namespace {
void shown(engine::Object* o, bool s) {
  if (o) o->setActive(s);
}
}  // namespace

void CarMainViewPresenter::awake() {
  PanelBase::awake();
  engine::Time::setScale(1);
  if (messageWindow) messageWindow->Init();
  if (UIGameObject) MatchCanvasAspect(*UIGameObject, kAspect854x480);
  RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
  RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
  RegisterBtn(btnColor, RegisterNull([this] { ShowColor(); }));
  BindCarControls();
  RegisterBtn(btnRank, RegisterNull([this] { OnBtnRankClick(); }));
  RegisterBtn(btnLevel, RegisterNull([this] { OnBtnLevelClick(); }));
  RegisterBtn(btnSet, RegisterNull([this] { OnBtnSetClick(); }));
  LinkShowroom();
  // The layout is final once built: the rest positions are known before the first slide.
  RecordRestPositions();
  // Has to follow the recording: it reaches Lock() through ShowCar and UpdateInfo, and Lock() aims
  // its slides at the recorded positions.
  ShowPanel();
}

void CarMainViewPresenter::start() { startRoutine(FirstShow()); }

engine::Routine CarMainViewPresenter::FirstShow() {
  // The second pass lets LinkShowroom look again for showroom pieces that were not found during
  // awake().
  co_await engine::nextFrame();
  ShowPanel();
}

void CarMainViewPresenter::ShowPanel() {
  SetShown(true);
  LinkShowroom();
  shown(CarPos, true);
  ShowCurrCar();
  UpdateCoins(false);
  if (SoundManager* sound = SoundManager::Instance) sound->KeepBGMPlaying(MusicName::BGM0);
  ShowBrowsingPanels();
}

void CarMainViewPresenter::AfterColorBought() { ShowBrowsingPanels(); }

void CarMainViewPresenter::Flash(engine::Button* at) {
  if (!imgdown) return;
  imgdown->ShowAni();
  if (at) imgdown->object().setPosition(at->object().position());
}

void CarMainViewPresenter::ShowColor() {
  Flash(btnColor);
  PlayAudio(MusicName::ButtonClick);
  CarManager* cars = CarManager::Instance;
  if (!cars || !cars->currentCar) return;
  // Paint is refused for a locked car, and the buy button is animated to point at what has to
  // happen first.
  if (cars->currentCar->Locked()) {
    PlayAudio(MusicName::error);
    if (UIAnimation::Instance && btnBuyCar) UIAnimation::Instance->Rotateeee(&btnBuyCar->object());
    return;
  }
  if (InColorMode()) {
    // Out of colour mode the car wears its own paint again.
    ShowCarColor();
    ShowBrowsingPanels();
  } else {
    ShowColorPanels();
  }
}

void CarMainViewPresenter::OnBtnBackClick() {
  PlayAudio(MusicName::ButtonClick);
  // In colour mode, back leaves only that mode and drops a paint that was previewed but not
  // bought.
  if (InColorMode()) {
    ShowCarColor();
    ShowBrowsingPanels();
    return;
  }
  if (operation) return;  // already leaving
  DestroyCar();
  shown(CarPos, false);
  SetShown(false);
  shown(ggo, true);
  startRoutine(AsyncLoading());
}

engine::Routine CarMainViewPresenter::AsyncLoading() {
  operation = world().loadSceneAsync("Start");
  // The load is already under way during this wait, so the routine lasts at least two seconds: a
  // load of 0.5 s ends it at 2 s, one of 5 s at 5 s.
  co_await engine::waitSeconds(2);
  // The wait holds its own reference to the load, and a null load ends it at once.
  auto load = operation;
  co_await engine::waitUntil([load] { return !load || load->isDone(); });
}

void CarMainViewPresenter::OnBtnNextClick() {
  PlayAudio(MusicName::ButtonClick);
  if (CurrentCarLocked()) return RefuseLockedCar();
  if (MapViewPresenter* map = MapViewPresenter::Instance) {
    map->ShowPanel();
    map->ShowScene(true);
  }
}

void CarMainViewPresenter::OnBtnRankClick() {
  Flash(btnRank);
  PlayAudio(MusicName::ButtonClick);
  GameManager::ShowLeaderboardsRequested();
}

void CarMainViewPresenter::OnBtnLevelClick() {
  Flash(btnLevel);
  PlayAudio(MusicName::ButtonClick);
  GameManager::ShowAchievementsRequested();
}

void CarMainViewPresenter::OnBtnSetClick() {
  Flash(btnSet);
  PlayAudio(MusicName::ButtonClick);
  // Colour mode is closed first, so the settings do not open over a car wearing an unbought paint.
  if (InColorMode()) {
    ShowCarColor();
    ShowBrowsingPanels();
  }
  if (SetViewPresenter::Instance) SetViewPresenter::Instance->ShowSeting();
}

}  // namespace game
