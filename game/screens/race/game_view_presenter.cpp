#include "game/screens/race/game_view_presenter.h"

#include <algorithm>
#include <utility>

#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_mgr.h"
#include "game/core/sound_manager.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/race/steering_wheel.h"
#include "game/screens/race/pause_view_presenter.h"
#include "game/services/game_manager.h"
#include "game/ui/event_trigger_listener.h"

namespace game {

namespace {
GameController* rules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
}  // namespace

void GameViewPresenter::awake() {
  PanelBase::awake();
  RaceControls::current = Instance;
  // Hold buttons: a new listener each (never an existing one), press and release routed by name.
  for (engine::Button* b : {btnSteerLeft, btnSteerRight, btnFull, btnBrakeW, btnThrottleW, btnBrakeG, btnThrottleG,
                            btnThrottleA, btnBrakeA}) {
    if (!b) continue;
    auto* l = b->object().add<EventTriggerListener>();
    l->onDown = [this](engine::Object* go) {
      held.insert(go->name());
      OnHold(go->name(), true);
    };
    l->onUp = [this](engine::Object* go) {
      held.erase(go->name());
      OnHold(go->name(), false);
    };
  }
  // The horn sounds the moment the button goes down, as a horn does, not when it is let go.
  if (btnHorn) btnHorn->object().add<EventTriggerListener>()->onDown = [this](engine::Object*) { OnHorn(); };
  RegisterBtn(btnPause, RegisterNull([this] { OnPause(); }));
  RegisterBtn(btnCamera, RegisterNull([this] { OnCamera(); }));
  WireSteeringWheel();
  if (InputSystem::Instance) HandControlsTo(*InputSystem::Instance);
}

void GameViewPresenter::onDestroy() {
  if (RaceControls::current == this) RaceControls::current = nullptr;
  PanelBase::onDestroy();
}

void GameViewPresenter::WireSteeringWheel() {
  SteeringWheel* wheel = steeringWheel;
  engine::Object* picture = wheel ? (wheel->UI_Element ? wheel->UI_Element : &wheel->object()) : nullptr;
  if (!picture) return;
  auto* trigger = engine::EventTrigger::get(*picture);
  engine::Weak<SteeringWheel> w(wheel);
  // The centre is taken from the picture's screen rectangle at each press, so it follows the
  // layout when the window changes size.
  trigger->add(engine::EventType::PointerDown, [w, picture](const engine::PointerEvent& e) {
    if (SteeringWheel* sw = w.get()) {
      if (auto* rt = engine::ui::findRect(picture)) sw->centerPoint = rt->screenCenter();
      sw->PressEvent(e.position);
    }
  });
  trigger->add(engine::EventType::Drag, [w](const engine::PointerEvent& e) {
    if (SteeringWheel* sw = w.get()) sw->DragEvent(e.position);
  });
  trigger->add(engine::EventType::PointerUp, [w](const engine::PointerEvent& e) {
    if (SteeringWheel* sw = w.get()) sw->ReleaseEvent(e.position);
  });
}

void GameViewPresenter::HandControlsTo(InputSystem& input) const {
  // These are the widgets the player touches: they take the place of whatever the input had.
  if (gControll) input.gControll = gControll;
  if (aControll) input.aControll = aControll;
  if (wControll) input.wControll = wControll;
  if (steeringWheel) input.steeringWheel = steeringWheel;
}

void GameViewPresenter::HidePanel() {
  SetShown(false);
  // A finger still on a hold button gets no release once the button is hidden: let go of
  // everything held, so the throttle or the wheel is not stuck when the controls come back.
  auto names = std::move(held);
  held.clear();
  for (const std::string& n : names) OnHold(n, false);
  if (steeringWheel && steeringWheel->Held()) steeringWheel->ReleaseEvent(steeringWheel->centerPoint);
}

void GameViewPresenter::UpdateImgFull(float f) {
  fuelFill = std::clamp(f / fuelCapacity, 0.0f, 1.0f);
  if (imgFull) imgFull->setFillAmount(fuelFill);
}

float GameViewPresenter::FuelFill() const { return imgFull ? imgFull->fillAmount() : fuelFill; }

void GameViewPresenter::UseFull(bool flag) {
  if (GameController* r = rules()) {
    r->useFull = flag;
    r->CarFull(flag);
  }
}

void GameViewPresenter::OnHold(const std::string& name, bool state) {
  InputSystem* input = InputSystem::Instance;
  if (name == "btnSteerLeft") {
    if (input) input->left = state;
  } else if (name == "btnSteerRight") {
    if (input) input->right = state;
  } else if (name == "btnBrakeW" || name == "btnBrakeG" || name == "btnBrakeA1" || name == "btnBrakeA2") {
    if (input) input->Brake(state);
  } else if (name == "btnThrottleG" || name == "btnThrottleW" || name == "btnThrottleA") {
    if (input) input->Accel(state);
  } else if (name == "btnFull") {
    UseFull(state);
  }
}

void GameViewPresenter::SetCockpitView(bool cockpit) {
  if (btnHorn) engine::ui::apply(btnHorn->rectTransform(), cockpit ? cockpitHorn : outsideHorn);
}

void GameViewPresenter::OnHorn() {
  if (GameController* r = rules()) r->CarHorn();
}

void GameViewPresenter::OnCamera() {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
  if (GameController* r = rules()) r->SetCameraParent();
}

void GameViewPresenter::OnPause() {
  HidePanel();
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
  PauseViewPresenter* pause = PauseViewPresenter::Instance;
  if (pause) pause->Pause();
  engine::Weak<PauseViewPresenter> screen(pause);
  GameManager::GamePause([screen] {
    if (PauseViewPresenter* p = screen.get()) p->ShowPanel();
  });
}

}  // namespace game
