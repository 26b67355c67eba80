#include "game/race/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/automation.h"
#include "engine/ui/selectable.h"
#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"
#include "game/race/input_system.h"
#include "game/race/line_car_control.h"
#include "game/race/over_args.h"
#include "game/race/race_view.h"
#include "game/race/replay/run_playback.h"
#include "platform/ad_network.h"

namespace game {

namespace {
GameController* currentRules() { return GameMgr::Instance ? GameMgr::Instance->GameController : nullptr; }
RaceControls* hud() { return RaceControls::current; }
void press(engine::Button* b) {
  if (b && b->object().activeInHierarchy()) b->press();
}
}  // namespace

void Autopilot::onDisable() { LetGo(); }

void Autopilot::LetGo() {
  // Hands and feet off whatever is still held, on the driver input of the race it drove.
  if (rules_ && rules_ == currentRules())
    if (InputSystem* input = InputSystem::Instance) {
      SetArrow(*input, false, false);
      SetPedals(*input, false, false);
      SetNitro(*rules_, false);
    }
  throttle_ = brake_ = nitro_ = left_ = right_ = false;
}

bool Autopilot::TakeOver(GameController* rules) {
  // A race is known by its scene's objects (a restart may make its rules where the last ones
  // were).
  const uint64_t race = rules && InputSystem::Instance ? InputSystem::Instance->object().id() : 0;
  if (rules == rules_ && race == race_) return rules != nullptr;
  // A new race (or none): what was held belonged to the last one.
  rules_ = rules;
  race_ = race;
  throttle_ = brake_ = nitro_ = left_ = right_ = false;
  sampleTime_ = -1;
  vx_ = vz_ = 0;
  crashBoxSince_ = resultsSince_ = -1;
  shownCrashes_ = 0;
  continuesThisRun_ = 0;
  hornAgainAt_ = -1;
  continuing_ = false;
  restarting_ = false;
  wasOver_ = false;
  if (!rules) return false;
  if (runs_ == 0) rng_.seed(seed ^ 0x9e3779b97f4a7c15ull);
  ++runs_;
  brain_ = std::make_unique<AutopilotBrain>(seed + runs_ * 7919, style);
  return true;
}

bool Autopilot::Driving(const GameController& rules) const {
  if (!rules.start || !rules.lineCarControl) return false;
  if (GameMgr::Instance && GameMgr::Instance->over) return false;
  if (engine::Time::scale() <= 0) return false;
  RaceControls* controls = hud();
  return !controls || controls->Shown();  // only controls that are on screen
}

void Autopilot::update() {
  // A replay drives from its tape: the bot keeps its hands off.
  if (RunPlayback::current) return;
  GameController* rules = currentRules();
  if (!TakeOver(rules)) return;
  ClosePrompts();
  HandleGameOver();
  InputSystem* input = InputSystem::Instance;
  if (!input || !input->lineCarControl) return;
  // Put back on the road after a crash: the car is where it stopped, the old plan is void.
  const bool over = GameMgr::Instance && GameMgr::Instance->over;
  if (wasOver_ && !over) {
    brain_->reset();
    sampleTime_ = -1;
  }
  wasOver_ = over;
  Measure(*rules);
  if (!Driving(*rules)) {
    // Controls off the screen (a pause, a countdown, a crash): hands and feet off them.
    SetArrow(*input, false, false);
    SetPedals(*input, false, false);
    SetNitro(*rules, false);
    return;
  }
  Drive(*rules, *input);
}

void Autopilot::Measure(const GameController& rules) {
  // Velocity from positions: the driving model moves the car by more than its speed in some
  // views, so what the bot plans with is measured.
  const engine::Vec3 p = rules.lineCarControl->object().position();
  const double t = engine::Time::time();
  if (sampleTime_ < 0) {
    sampleTime_ = t;
    sampleX_ = p.x;
    sampleZ_ = p.z;
    return;
  }
  const double dt = t - sampleTime_;
  if (dt < 0.1) return;
  vx_ = static_cast<float>((p.x - sampleX_) / dt);
  vz_ = static_cast<float>((p.z - sampleZ_) / dt);
  sampleTime_ = t;
  sampleX_ = p.x;
  sampleZ_ = p.z;
  const float speed = rules.lineCarControl->speed;
  if (speed > 3 && vz_ > 0) worldPerModel_ = engine::lerp(worldPerModel_, std::clamp(vz_ / speed, 0.5f, 2.0f), 0.5f);
}

void Autopilot::Drive(GameController& rules, InputSystem& input) {
  // The arrow buttons are the bot's steering: their layout on screen, whatever the player
  // chose (the choice itself is not stored).
  if (!input.ArrowsActive()) input.SwitchController(1);

  RoadView view = readRoad(world(), rules);
  view.vx = vx_;
  view.vz = vz_ > 0 ? vz_ : view.speed * worldPerModel_;
  view.worldPerModel = worldPerModel_;
  Decision d = brain_->decide(view, engine::Time::delta());
  last_ = d;
  if (d.nitro) d.throttle = true;
  SetNitro(rules, d.nitro && !d.brake);
  SetPedals(input, d.throttle, d.brake);
  if (d.horn) Honk(rules);
  if (hornAgainAt_ >= 0 && engine::Time::time() >= hornAgainAt_) {
    hornAgainAt_ = -1;
    if (RaceControls* controls = hud())
      controls->OnHorn();
    else
      rules.CarHorn();
  }
  Steer(input, view.lanes.empty() ? view.x : view.lanes[static_cast<size_t>(d.lane)], view.x, vx_);
}

void Autopilot::Steer(InputSystem& input, float targetX, float x, float vx) {
  const LineCarControl* car = input.lineCarControl;
  // Across the road at up to 7 m/s, easing in as the lane centre nears; the steer that gives
  // a sideways speed follows from the driving model's lean (sideways = 1.3 v sin(steer x)).
  const float e = targetX - x;
  const float want = std::clamp(3.0f * e, -7.0f, 7.0f);
  const float gain = std::max(1.0f, 1.3f * car->speed * std::sin(static_cast<float>(car->Xspeed) * 0.017453292f));
  const float u = std::clamp((want + 0.6f * (want - vx)) / gain, -1.0f, 1.0f);
  // Hold the arrow toward the steer wanted until the car's own steering has reached it.
  const float s = car->steerInput;
  const float band = 0.03f;
  SetArrow(input, u < s - band, u > s + band);
}

void Autopilot::SetArrow(InputSystem& input, bool left, bool right) {
  auto hold = [&](const char* button, bool& held, bool state) {
    if (held == state) return;
    held = state;
    if (RaceControls* controls = hud())
      controls->OnHold(button, state);
    else
      (std::string(button) == "btnSteerLeft" ? input.left : input.right) = state;
  };
  hold("btnSteerLeft", left_, left);
  hold("btnSteerRight", right_, right);
}

void Autopilot::SetPedals(InputSystem& input, bool throttle, bool brake) {
  RaceControls* controls = hud();
  if (throttle != throttle_) {
    throttle_ = throttle;
    if (controls)
      controls->OnHold("btnThrottleA", throttle);
    else
      input.Accel(throttle);
  }
  if (brake != brake_) {
    brake_ = brake;
    if (controls)
      controls->OnHold("btnBrakeA1", brake);
    else
      input.Brake(brake);
  }
}

void Autopilot::SetNitro(GameController& rules, bool on) {
  if (on == nitro_) return;
  nitro_ = on;
  if (RaceControls* controls = hud()) {
    controls->OnHold("btnFull", on);
  } else {
    rules.useFull = on;
    rules.CarFull(on);
  }
}

void Autopilot::Honk(GameController& rules) {
  // The horn flashes the headlights too: pressed twice, they end as they were.
  if (RaceControls* controls = hud())
    controls->OnHorn();
  else
    rules.CarHorn();
  hornAgainAt_ = engine::Time::time() + 0.15;
}

bool Autopilot::Waited(double& since, double seconds) {
  const double now = engine::Time::unscaledTime();
  if (since < 0) since = now;
  if (now - since < seconds) return false;
  since = -1;
  return true;
}

void Autopilot::ClosePrompts() {
  // Something over the game that a player reads and closes: a full-screen advert, a first-time
  // tip or the reminder (two pages). It is pressed once it has been looked at.
  engine::Button* ok = nullptr;
  if (engine::Object* close = engine::ui::findWidget(world(), "btnCloseInterstitial"); close && close->activeInHierarchy())
    ok = close->get<engine::Button>();
  if (!ok && RacePause::current) ok = RacePause::current->OpenPromptButton();
  if (!ok) {
    promptSince_ = -1;
    return;
  }
  if (!Waited(promptSince_, readingSeconds)) return;
  press(ok);
  ++prompts_;
}

void Autopilot::HandleGameOver() {
  RaceOver* over = RaceOver::current;
  if (!over) return;
  if (over->TimesShown() > shownCrashes_) {
    for (int i = shownCrashes_; i < over->TimesShown(); ++i)
      if (!over->Shown() || !over->Shown()->timeOver) ++crashes_;
    shownCrashes_ = over->TimesShown();
  }
  if (afterCrash == AfterCrash::Wait) return;
  using Choice = RaceOver::Choice;
  if (over->CrashBoxShown()) {
    if (platform::AdNetwork::current().isShowingRewardedAd()) return;  // watching the continue
    if (!Waited(crashBoxSince_, continuing_ ? 4.0 : 1.0)) return;
    if (continuing_) {
      press(over->ChoiceButton(Choice::Decline));  // no video came: take the results instead
      return;
    }
    bool again = afterCrash == AfterCrash::Continue ||
                 (afterCrash == AfterCrash::Mixed && continuesThisRun_ < 2 && Uniform() < 0.5f);
    if (again && over->ChoiceButton(Choice::Continue)) {
      continuing_ = true;
      press(over->ChoiceButton(Choice::Continue));
      ++continues_;
      ++continuesThisRun_;
    } else {
      press(over->ChoiceButton(Choice::Decline));
    }
    return;
  }
  crashBoxSince_ = -1;
  continuing_ = false;
  if (!over->ResultsShown()) {
    resultsSince_ = -1;
    restarting_ = false;
    return;
  }
  if (!Waited(resultsSince_, restarting_ ? 3.0 : 1.0)) return;
  if (engine::Object* popUp = over->PopUp(); popUp && popUp->activeInHierarchy()) {
    for (engine::Button* b : popUp->getAllInChildren<engine::Button>())
      if (b->object().name() == "btnCanel") press(b);  // "not now"
    return;
  }
  if (restarting_) {
    press(over->ChoiceButton(Choice::Garage));  // the restart was refused (a locked car, no key): to the garage
    return;
  }
  restarting_ = true;
  press(over->ChoiceButton(Choice::Restart));
  ++restarts_;
}

}  // namespace game
