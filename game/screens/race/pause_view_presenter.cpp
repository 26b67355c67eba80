#include "game/screens/race/pause_view_presenter.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/core/time_wj.h"
#include "game/profile/run_entry.h"
#include "game/profile/set_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/race/line_car_audio.h"
#include "game/race/line_car_control.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/restart_refusal.h"
#include "game/services/ads_manager.h"
#include "game/ui/number_format.h"

namespace game {

namespace {
void play(const char* sound) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(sound);
}
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
void setShown(engine::Graphic* g, bool shown) {
  if (g) g->object().setActive(shown);
}
}  // namespace

// ---------------------------------------------------------------- countdown

void PauseAni::ShowStep(int index) {
  if (!img || index < 0 || index >= static_cast<int>(daosu.size())) return;
  img->setSprite(daosu[static_cast<size_t>(index)]);
  img->setNativeSize();
}

void PauseAni::TakeSpot() {
  if (!spot) return;
  GameController* r = rules();
  const bool cockpit = !r || r->currentCameraParentIndex == 0;
  spot->setAnchoredPosition(cockpit ? cockpitSpot : outsideSpot);
}

void PauseAni::Show(std::function<void()> a) {
  // Every countdown (the start, a resume, a continue, after a tip) is counted over the engine.
  if (PauseViewPresenter::Instance) PauseViewPresenter::Instance->WakeEngine();
  TakeSpot();
  action = std::move(a);
  t = 0;
  num = 4;
  ShowStep(3);
  object().setLocalScale(engine::Vec3(1));
  object().setActive(true);
}

void PauseAni::update() {
  // Real time: everything else is frozen while the countdown runs.
  const float dt = TimeWJ::DeltaTime;
  t += 2 * dt;
  object().setLocalScale(object().localScale() - engine::Vec3(0.3f * dt));
  if (t < 1) return;
  object().setLocalScale(engine::Vec3(1));
  num -= 1;
  play("Start_Timer");
  t = 0;
  if (num != 0) {
    ShowStep(num - 1);
    return;
  }
  play("Start_Go");
  auto done = std::move(action);
  action = nullptr;
  object().setActive(false);
  if (done) done();
}

// ---------------------------------------------------------------- tips and the reminder

void FristTs::start() {
  // When the copy first shows: its button closes it, and the game is (still) frozen.
  if (btnOk) btnOk->onClick.addListener([this] { Close(); });
  if (PauseViewPresenter::Instance) PauseViewPresenter::Instance->Pause();
}

void FristTs::Close() {
  world().destroy(&object());
  PauseViewPresenter* pause = PauseViewPresenter::Instance;
  if (!pause) return;
  engine::Weak<PauseViewPresenter> screen(pause);
  auto resume = [screen] {
    if (PauseViewPresenter* p = screen.get()) p->Resume();
  };
  if (pause->pauseAni)
    pause->pauseAni->Show(resume);
  else
    resume();
}

void FristReminder::awake() {
  if (btnInputOk) btnInputOk->onClick.addListener([this] { ShowPage2(); });
  if (btnControlOk) btnControlOk->onClick.addListener([this] { Close(); });
}

void FristReminder::start() {
  setShown(imgReminderInput, true);
  setShown(imgReminderControl, false);
}

void FristReminder::ShowPage2() {
  setShown(imgReminderInput, false);
  setShown(imgReminderControl, true);
}

bool FristReminder::OnPage2() const { return imgReminderControl && imgReminderControl->object().activeSelf(); }

void FristReminder::Close() {
  world().destroy(&object());
  if (PauseViewPresenter::Instance) PauseViewPresenter::Instance->Resume();
}

// ---------------------------------------------------------------- the pause screen

void PauseViewPresenter::awake() {
  PanelBase::awake();
  RacePause::current = Instance;
  // The dropdowns answer to these handlers only.
  if (dropCamera) {
    dropCamera->onValueChanged.removeAllListeners();
    dropCamera->onValueChanged.addListener([](int i) {
      if (SetManager::Instance) SetManager::Instance->CameraType(i);
      GameController* r = rules();
      if (!r) return;
      if (i >= 0 && i <= 3) r->SetCameraParent(i);
      r->currentCameraParentIndex = i;
    });
  }
  if (dropControl) {
    dropControl->onValueChanged.removeAllListeners();
    dropControl->onValueChanged.addListener([this](int i) {
      if (SetManager::Instance) SetManager::Instance->ControlType(i);
      SetDefController();
    });
  }
  // Each button first hides the banner that opened with the screen.
  RegisterBtn(btnResume, RegisterNull([this] {
                AdsManager::HideBanner();
                HidePanel();
              }));
  RegisterBtn(btnQuit, RegisterNull([this] {
                AdsManager::HideBanner();
                EnableAllAudio();
                LoadScene(true);
              }));
  RegisterBtn(btnShowSet, RegisterNull([this] {
                AdsManager::HideBanner();
                play(MusicName::ButtonClick);
                setShown(imgSet, true);
                setShown(imgPause, false);
              }));
  RegisterBtn(btnRestart, RegisterNull([this] {
                AdsManager::HideBanner();
                play(MusicName::ButtonClick);
                // A restart is a new run: refused, with the game still paused, when it cannot
                // be paid (mode No with no key left).
                if (RunEntry::PayRestart() != RunRefusal::None) return RefuseRestart(btnRestart);
                EnableAllAudio();
                LoadScene(false);
              }));
  RegisterBtn(btnMirrors, RegisterNull([this] {
                AdsManager::HideBanner();
                play(MusicName::ButtonClick);
                SetManager* set = SetManager::Instance;
                if (!set) return;
                set->UseMirrors(!set->UseMirrors());
                // The running car's mirror follows at once, not only from the next race.
                set->SetUseMirrors(set->UseMirrors());
                UpdateMirrors(set->UseMirrors());
              }));
  RegisterBtn(btnSound, RegisterNull([this] {
                AdsManager::HideBanner();
                SetManager* set = SetManager::Instance;
                if (!set) return;
                set->SoundMute(!set->SoundMute());
                UpdateSound(set->SoundMute());
              }));
  RegisterBtn(btnCloseSet, RegisterNull([this] {
                AdsManager::HideBanner();
                play(MusicName::ButtonClick);
                setShown(imgSet, false);
                setShown(imgPause, true);
              }));
  MatchCanvasAspect(object(), kAspect854x480);
}

void PauseViewPresenter::onDestroy() {
  if (RacePause::current == this) RacePause::current = nullptr;
  PanelBase::onDestroy();
}

void PauseViewPresenter::Pause() {
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->HidePanel();
  engine::Time::setScale(0);
  engine::AudioSource* clicks = SoundManager::Instance ? SoundManager::Instance->btnAudioSource : nullptr;
  engine::AudioSource* music = SoundManager::Instance ? SoundManager::Instance->musicAudioCSource : nullptr;
  for (auto* source : world().findAll<engine::AudioSource>()) {
    if (source == clicks || source == music) continue;
    // Looping sounds under way (the engine, nitro, a scrape) start again on Resume; those
    // that were stopped (the menu music) stay stopped.
    if (source->loop() && source->isPlaying()) loopsToRestart.emplace_back(source);
    source->setEnabled(false);
  }
}

void PauseViewPresenter::WakeEngine() {
  GameController* r = rules();
  LineCarControl* car = r ? r->lineCarControl : nullptr;
  LineCarAudio* audio = car ? car->lineCarAudio : nullptr;
  engine::AudioSource* engineSound = audio ? audio->source : nullptr;
  // Not after a crash: the crash stopped the engine for good.
  if (!engineSound || engineSound->enabled() || (GameMgr::Instance && GameMgr::Instance->over)) return;
  engineSound->setEnabled(true);
  auto it = std::find_if(loopsToRestart.begin(), loopsToRestart.end(),
                         [engineSound](const engine::Weak<engine::AudioSource>& w) { return w.get() == engineSound; });
  if (it != loopsToRestart.end()) {
    loopsToRestart.erase(it);
    engineSound->stop();
    engineSound->play();
  }
}

void PauseViewPresenter::EnableAllAudio() {
  for (auto* source : world().findAll<engine::AudioSource>()) source->setEnabled(true);
}

void PauseViewPresenter::Resume() {
  AdsManager::HideBanner();
  if (GameViewPresenter::Instance) GameViewPresenter::Instance->ShowPanel();
  engine::Time::setScale(1);
  EnableAllAudio();
  auto loops = std::move(loopsToRestart);
  loopsToRestart.clear();
  for (auto& w : loops)
    if (engine::AudioSource* source = w.get()) {
      source->stop();
      source->play();
    }
  SetShown(false);
}

void PauseViewPresenter::ShowPanel() {
  AdsManager::ShowUPBanner();
  SetShown(true);
  shownFrame = engine::Time::frameCount();
  SetDefController();
  SetMirrorsAndSound();
  if (GameController* r = rules()) UpdatePauseInfo(static_cast<int>(r->score), r->distance, r->miss, r->highSpeedAll);
  if (SetManager* set = SetManager::Instance) {
    // A stored value that differs from the shown one runs the change handler (and so moves
    // the view to the stored camera).
    if (dropCamera) dropCamera->setValue(set->CameraType());
    if (dropControl) dropControl->setValue(set->ControlType());
  }
}

void PauseViewPresenter::HidePanel() {
  SetShown(false);
  engine::Weak<PauseViewPresenter> self(this);
  auto resume = [self] {
    if (PauseViewPresenter* p = self.get()) p->Resume();
  };
  if (pauseAni)
    pauseAni->Show(resume);
  else
    resume();
}

void PauseViewPresenter::UpdatePauseInfo(int score, float dis, int miss, float high) {
  if (txtScore) txtScore->setText(std::to_string(score));
  if (txtDistance) txtDistance->setText(Fixed(dis, 1) + "KM");
  if (txtMiss) txtMiss->setText(std::to_string(miss));
  if (txtHightSpeed) txtHightSpeed->setText(Fixed(high, 1) + "SEC");
}

void PauseViewPresenter::SetDefController() {
  InputSystem* input = InputSystem::Instance;
  // The controls' groups reach the driver input before it shows one of them.
  if (input && GameViewPresenter::Instance) GameViewPresenter::Instance->HandControlsTo(*input);
  SetManager* set = SetManager::Instance;
  if (!set) return;
  int type = set->ControlType();
  if (type < 0 || type > 2) return;
  LineCarControl* car = input ? input->lineCarControl : nullptr;
  if (GameController* r = rules(); !car && r) car = r->lineCarControl;
  if (car) car->wheelControl = type == 2;
  if (input) input->SwitchController(type);
}

void PauseViewPresenter::SetMirrorsAndSound() {
  SetManager* set = SetManager::Instance;
  if (!set) return;
  UpdateSound(set->SoundMute());
  UpdateMirrors(set->UseMirrors());
}

void PauseViewPresenter::UpdateMirrors(bool b) {
  setShown(imgonmirrors, b);
  setShown(imgoffmirrors, !b);
}

void PauseViewPresenter::UpdateSound(bool muted) {
  setShown(imgoffsound, muted);
  setShown(imgonsound, !muted);
}

engine::Object* PauseViewPresenter::CopyOver(const engine::Prefab& prefab) {
  if (!prefab || !UIGameObject) return nullptr;
  engine::Object* parent = UIGameObject->parent();
  engine::Object* copy = world().instantiate(prefab, engine::Vec3(0), engine::kIdentity, parent);
  if (!copy) return nullptr;
  copy->setLocalPosition(engine::Vec3(0));
  copy->setLocalRotation(engine::kIdentity);
  return copy;
}

bool PauseViewPresenter::AnswerPromptKeys() {
  const bool back = engine::Input::backPressed();
  const bool ok = engine::Input::keyDown(engine::Key::Return) || engine::Input::keyDown(engine::Key::Space);
  if (!back && !ok) return false;
  // The tip copied last lies on top.
  FristTs* tip = nullptr;
  for (FristTs* t : world().findAll<FristTs>())
    if (t->object().activeInHierarchy() && !t->object().destroyed()) tip = t;
  if (tip) {
    tip->Close();  // what its OK does
    return true;
  }
  for (FristReminder* r : world().findAll<FristReminder>()) {
    if (!r->object().activeInHierarchy() || r->object().destroyed()) continue;
    if (back || r->OnPage2())
      r->Close();
    else
      r->ShowPage2();
    return true;
  }
  return false;
}

void PauseViewPresenter::CreateFristTs(TStype ts) {
  if (!showTips) return;
  const engine::Prefab* tpl = nullptr;
  switch (ts) {
    case TStype::HighSpeed: tpl = &tsHighSpeed; break;
    case TStype::OverTake: tpl = &tsOverTake; break;
    case TStype::OverTakeCombo: tpl = &tsOverTakeCombo; break;
    case TStype::ErrorRoad: tpl = &tsErrorRoad; break;
  }
  // A kind with no template shows nothing and freezes nothing.
  if (!tpl || !*tpl) return;
  if (!CopyOver(*tpl)) return;
  Pause();
  // The tip stops the run mid-drive: a throttle held into it is let go, so the run does not
  // go on at full throttle into whatever is ahead. A pedal pressed again (during the
  // countdown, with the road in view, or after) drives as ever.
  if (InputSystem* input = InputSystem::Instance) input->Accel(false);
  // And what the car was about to run into leaves the road behind the tip.
  if (GameController* r = rules()) r->ClearTheWayAhead();
}

void PauseViewPresenter::CreateReminder() {
  if (!showTips || !CopyOver(Reminder)) return;
  Pause();
}

void PauseViewPresenter::RunCountdown(std::function<void()> then) {
  if (pauseAni)
    pauseAni->Show(std::move(then));
  else
    then();
}

engine::Button* PauseViewPresenter::OpenPromptButton() const {
  engine::Button* ok = nullptr;
  for (FristTs* tip : world().findAll<FristTs>())
    if (tip->btnOk && tip->btnOk->object().activeInHierarchy()) ok = tip->btnOk;
  if (ok) return ok;
  for (FristReminder* r : world().findAll<FristReminder>()) {
    if (r->btnInputOk && r->btnInputOk->object().activeInHierarchy())
      ok = r->btnInputOk;
    else if (r->btnControlOk && r->btnControlOk->object().activeInHierarchy())
      ok = r->btnControlOk;
  }
  return ok;
}

void PauseViewPresenter::LoadScene(bool b) {
  engine::Time::setScale(1);
  if (b && GameMgr::Instance)
    world().loadScene(GameMgr::Instance->garageName);
  else
    world().loadScene(world().activeScene());
}

void PauseViewPresenter::update() {
  if (AnswerPromptKeys()) {
    // One key does one thing: the Escape that closed the reminder does not pause the race it
    // gave back.
    engine::Input::takeKeyPresses();
    return;
  }
  if (!IsShown()) return;
  // A pause pressed on screen lands before the frame's physics steps, which still drive and
  // score: the card takes the run's figures again once they have run, as the HUD shows them.
  if (engine::Time::frameCount() == shownFrame) {
    if (GameController* r = rules()) UpdatePauseInfo(static_cast<int>(r->score), r->distance, r->miss, r->highSpeedAll);
    return;
  }
  if (!engine::Input::backPressed() && !engine::Input::keyDown(engine::Key::P) &&
      !engine::Input::padButtonDown(engine::PadButton::Start))
    return;
  if (imgSet && imgSet->object().activeSelf()) {
    setShown(imgSet, false);
    setShown(imgPause, true);
    return;
  }
  HidePanel();
}

void PauseViewPresenter::onApplicationFocus(bool) {
  // Only while a run is under way: started, and not ended by a crash.
  GameController* r = rules();
  if (!r || !r->start || (GameMgr::Instance && GameMgr::Instance->over)) return;
  Pause();
  ShowPanel();
}

}  // namespace game
