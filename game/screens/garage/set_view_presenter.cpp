/*
 * Shows the settings window and passes each change straight to its owner: SetManager for sound,
 * mirrors, ghost, control and camera, RenderScaleSetting for the picture's scale and the dynamic
 * switch. ShowSeting fills the widgets from the current values, and the toggle buttons end in
 * ShowStates, which reads the values back and redraws the on and off pictures, so the window keeps
 * no copy of a setting. Without a SetManager its settings are left alone, while the two render
 * ones still work.
 */
#include "game/screens/garage/set_view_presenter.h"

#include "engine/render/render_scale.h"
#include "game/core/sound_manager.h"
#include "game/profile/render_scale_setting.h"
#include "game/profile/set_manager.h"
#include "game/screens/garage/share_view_presenter.h"
#include "game/services/ads_manager.h"
#include "game/services/game_manager.h"

namespace game {

namespace {
void click() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
}
// With both images present exactly one is active afterwards; a missing one is skipped.
void showOne(engine::Image* on, engine::Image* off, bool isOn) {
  if (on) on->object().setActive(isOn);
  if (off) off->object().setActive(!isOn);
}
}  // namespace

void SetViewPresenter::awake() {
  PanelBase::awake();
  // Fresh value-changed events: whatever the layout bound is replaced.
  if (dropCamera) {
    dropCamera->onValueChanged.removeAllListeners();
    dropCamera->onValueChanged.addListener([this](int i) { DropCameraChange(i); });
  }
  if (dropControl) {
    dropControl->onValueChanged.removeAllListeners();
    dropControl->onValueChanged.addListener([this](int i) { DropControlChange(i); });
  }
  if (dropScale) {
    dropScale->onValueChanged.removeAllListeners();
    dropScale->onValueChanged.addListener([this](int i) { DropScaleChange(i); });
  }
  RegisterBtn(btnEixt, RegisterNull([this] { OnBtnEixtClick(); }));
  RegisterBtn(btnSound, RegisterNull([this] { OnBtnSoundClick(); }));
  RegisterBtn(btnMirrors, RegisterNull([this] { OnBtnMirrorsClick(); }));
  RegisterBtn(btnGhost, RegisterNull([this] { OnBtnGhostClick(); }));
  RegisterBtn(btnDynamic, RegisterNull([this] { OnBtnDynamicClick(); }));
  RegisterBtn(btnClose, RegisterNull([this] { HidePanel(); }));
}

void SetViewPresenter::ShowSeting() {
  ShowSetWindow();
  ShowStates();
  if (SetManager* set = SetManager::Instance) {
    // Filling a list is not a choice by the player: a notifying set would run the change handlers
    // and store the value just read once more.
    if (dropCamera) dropCamera->setValueWithoutNotify(set->CameraType());
    if (dropControl) dropControl->setValueWithoutNotify(set->ControlType());
  }
  if (dropScale) dropScale->setValueWithoutNotify(RenderScaleSetting::Index());
}

void SetViewPresenter::ShowSetWindow() {
  SetShown(true);
  if (imgSet) imgSet->object().setActive(true);
}

void SetViewPresenter::ShowStates() {
  // Dynamic resolution as it is in force: the stored choice, else the GL's automatic answer.
  showOne(imgondynamic, imgoffdynamic, engine::RenderScale::dynamic());
  SetManager* set = SetManager::Instance;
  // The dynamic switch is drawn before this check because it does not need SetManager.
  if (!set) return;
  // The stored flag is mute, so it is negated: a mute of true gives isOn false and shows
  // imgoffsound.
  showOne(imgonsound, imgoffsound, !set->SoundMute());
  showOne(imgonmirrors, imgoffmirrors, set->UseMirrors());
  showOne(imgonghost, imgoffghost, set->set.Ghost());
}

void SetViewPresenter::HidePanel() {
  AdsManager::HideBanner();
  click();
  // Lists the player left open are closed before the window goes.
  if (dropCamera) dropCamera->hide();
  if (dropControl) dropControl->hide();
  if (dropScale) dropScale->hide();
  SetShown(false);
}

void SetViewPresenter::OnBtnSoundClick() {
  click();
  SetManager* set = SetManager::Instance;
  if (!set) return;
  set->SoundMute(!set->SoundMute());
  ShowStates();
  // The music follows: it plays with sound on and stops while muted.
  if (SoundManager::Instance) SoundManager::Instance->PlayBGM();
}

void SetViewPresenter::OnBtnMirrorsClick() {
  click();
  SetManager* set = SetManager::Instance;
  if (!set) return;
  set->UseMirrors(!set->UseMirrors());
  ShowStates();
}

void SetViewPresenter::OnBtnGhostClick() {
  click();
  SetManager* set = SetManager::Instance;
  if (!set) return;
  set->set.Ghost(!set->set.Ghost());
  ShowStates();
}

void SetViewPresenter::OnBtnDynamicClick() {
  click();
  // The new choice is the opposite of the state in force, not of a stored one, so the press also
  // has a clear meaning when no choice has been stored yet.
  RenderScaleSetting::StoreDynamic(!engine::RenderScale::dynamic());
  ShowStates();
}

void SetViewPresenter::DropControlChange(int i) {
  if (SetManager::Instance) SetManager::Instance->ControlType(i);
}

void SetViewPresenter::DropCameraChange(int i) {
  if (SetManager::Instance) SetManager::Instance->CameraType(i);
}

void SetViewPresenter::DropScaleChange(int i) {
  // i indexes kPercents, so both ends are checked: -1 and an index equal to the size are ignored.
  // The size is cast to int because an unsigned comparison would turn -1 into a huge number.
  if (i >= 0 && i < static_cast<int>(RenderScaleSetting::kPercents.size()))
    RenderScaleSetting::Store(RenderScaleSetting::kPercents[static_cast<size_t>(i)]);
}

void SetViewPresenter::OnBtnEixtClick() {
  AdsManager::HideBanner();
  click();
  // This method leaves the settings window open; the callback opens the quit face, where the
  // player confirms or goes back.
  GameManager::ExitGame([] {
    if (ShareViewPresenter::Instance) ShareViewPresenter::Instance->ShowPanel();
  });
}

}  // namespace game
