/*
 * Starts a bot-driven demo race once the title has been idle long enough, and later returns to the
 * scene it came from. AttractMode adds up idle time and calls AttractRun::Begin, which puts the
 * run, its temporary profile and the bot on an object that survives the scene change. The run's
 * update then waits for input, the race's end or the time limit, and Finish undoes the setup. The
 * static played_ carries the rotation from one demo to the next.
 */
#include "game/race/autopilot/attract_mode.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/game_mgr.h"
#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/autopilot/demo_caption.h"
#include "game/race/autopilot/demo_profile.h"
#include "game/race/game_controller.h"

namespace game {

using engine::Input;
using engine::Key;

bool PlayerInputWatch::any() {
  bool input = Input::backPressed();
  for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count) && !input; ++k)
    input = Input::keyDown(static_cast<Key>(k));
  for (int b = 0; b < 3 && !input; ++b) input = Input::mouseButtonDown(b);
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count) && !input; ++b)
    input = Input::padButtonDown(static_cast<engine::PadButton>(b));
  // A stick leant well over (a resting one is never quite at 0).
  for (engine::PadAxis a :
       {engine::PadAxis::LeftX, engine::PadAxis::LeftY, engine::PadAxis::RightX, engine::PadAxis::RightY})
    input |= std::fabs(Input::padAxis(a)) > 0.5f;
  for (const engine::Touch& t : Input::touches()) input |= t.phase == engine::TouchPhase::Began;
  const engine::Vec2 mouse = Input::mousePosition();
  // The first look only records the position; otherwise a pointer resting at (300, 200) would
  // count as moved from the initial (0, 0).
  if (known_ && glm::length(mouse - mouse_) > 4) input = true;
  mouse_ = mouse;
  known_ = true;
  return input;
}

void AttractMode::update() {
  // The watch is asked first so that its mouse position stays current even while busy.
  if (watch_.any() || (busy && busy())) {
    idle_ = 0;
    return;
  }
  idle_ += engine::Time::unscaledDelta();
  if (idle_ < idleSeconds) return;
  // Cleared before Begin, so a demo that cannot start is tried again after a full wait, not every
  // frame.
  idle_ = 0;
  AttractRun::Begin(world(), engine::Time::frameCount(), driving);
}

// With 5 maps, 7 cars and played_ at 4, this gives map 4, mode Two and car 12 % 7 = 5. Calling it
// does not advance the rotation.
AttractRun::Demo AttractRun::Next() {
  // Every map in turn, the modes in turn among them; the cars in turn.
  static constexpr ModeType kModes[] = {ModeType::One, ModeType::Two, ModeType::Timer};
  const int n = played_;
  const int maps = MapManager::Instance ? static_cast<int>(MapManager::Instance->mapList.size()) : 1;
  const int cars = CarManager::Instance ? static_cast<int>(CarManager::Instance->cars.size()) : 1;
  return {n % std::max(1, maps), kModes[n % 3], (n * 3) % std::max(1, cars)};
}

AttractRun* AttractRun::Begin(engine::World& world, uint64_t seed, const AutopilotBrain::Style& driving) {
  const Demo demo = Next();
  const std::string scene = "Play" + std::to_string(demo.map);
  // Checked before anything is counted or created, so a refusal leaves nothing to undo.
  if (!world.scenes().has(scene)) return nullptr;
  ++played_;
  engine::Object* o = world.create("AttractRun");
  world.dontDestroyOnLoad(o);
  auto* run = o->add<AttractRun>();
  run->returnScene_ = world.activeScene();
  run->begunAt_ = engine::Time::unscaledTime();
  run->profile_ = std::make_unique<DemoProfile>(demo.map, demo.mode, demo.car);
  run->bot_ = o->add<Autopilot>();
  run->bot_->seed = seed;
  run->bot_->style = driving;
  run->bot_->afterCrash = Autopilot::AfterCrash::Wait;
  // The demo says what it is, over every screen of its race, until it ends.
  buildDemoCaption(o);
  engine::Time::setScale(1);
  world.loadScene(scene);
  return run;
}

void AttractRun::update() {
  if (finishing_) return;
  // The input that began nothing (the same frame's) is not taken as the one that ends it.
  const bool input = watch_.any();
  if (input && engine::Time::unscaledTime() - begunAt_ > 0.25) {
    Finish();
    return;
  }
  GameController* rules = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  // Until the race has its rules, only input can end the demo.
  if (!rules) return;
  const double now = engine::Time::time();
  if (rules->start && drivingSince_ < 0) drivingSince_ = now;
  if (GameMgr::Instance->over) {
    if (overAt_ < 0) overAt_ = now;
    // Measured in game time: over first seen at 40.0 ends the demo at 41.5 by default.
    if (now - overAt_ >= afterCrashSeconds) Finish();
    return;
  }
  if (drivingSince_ >= 0 && now - drivingSince_ >= demoSeconds) Finish();
}

void AttractRun::Finish() {
  finishing_ = true;
  profile_.reset();  // the player's own profile again, before anything of the title is built
  engine::Time::setScale(1);
  world().loadScene(returnScene_);
  world().destroy(&object());
}

// Covers a run destroyed without Finish; after Finish the pointer is already empty and this does
// nothing.
void AttractRun::onDestroy() { profile_.reset(); }

}  // namespace game
