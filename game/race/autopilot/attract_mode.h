#pragma once
// The title menu's attract mode.
//
// AttractMode is the one component the title scene carries: left alone for `idleSeconds` of
// real time (no key, no mouse button, no touch, no mouse movement), it plays a demo race on
// the bot, on a throwaway profile (DemoProfile), each demo on the next map and mode. The
// race is an AttractRun: it outlives the scene change, drives with the bot, and goes back to
// the scene it came from on any input, a moment after a crash or the clock's end (before the
// game-over screen opens), or after `demoSeconds` of driving. A "DEMO" caption with that hint
// stays over the race while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/profile/types.h"
#include "game/race/autopilot/autopilot_brain.h"

namespace engine {
class World;
}

namespace game {

class Autopilot;
class DemoProfile;

// Whether the player did anything since the last look: a key, mouse or pad button going down,
// a finger touching the screen, the mouse moving more than a few pixels, a pad's stick leant
// well over, the back key.
class PlayerInputWatch {
 public:
  bool any();

 private:
  engine::Vec2 mouse_{0};
  bool known_ = false;
};

class AttractMode : public engine::Component {
 public:
  float idleSeconds = 20;
  // While this answers true (a dialog open, the next scene loading) the title is not left
  // alone: the wait starts again.
  std::function<bool()> busy;
  // How the demo's bot drives.
  AutopilotBrain::Style driving;

  // Real seconds since the last input.
  float Idle() const { return idle_; }
  void update() override;

 private:
  float idle_ = 0;
  PlayerInputWatch watch_;
};

class AttractRun : public engine::Component {
 public:
  float demoSeconds = 90;      // of driving, then back to the title
  float afterCrashSeconds = 1.5f;  // the crash plays on this long (the game-over screen waits 2)

  // Starts a demo race from the scene now shown, which it comes back to. Null when the demo's
  // race scene does not exist.
  static AttractRun* Begin(engine::World& world, uint64_t seed, const AutopilotBrain::Style& driving = {});
  // The demo the next Begin plays: map, mode and car.
  struct Demo {
    int map;
    ModeType mode;
    int car;
  };
  static Demo Next();
  // Demos begun since the program started.
  static int Played() { return played_; }

  const std::string& ReturnScene() const { return returnScene_; }
  Autopilot* Bot() const { return bot_; }
  bool Finishing() const { return finishing_; }

  void update() override;
  void onDestroy() override;

 private:
  void Finish();

  static inline int played_ = 0;
  std::string returnScene_;
  std::unique_ptr<DemoProfile> profile_;
  Autopilot* bot_ = nullptr;
  PlayerInputWatch watch_;
  double begunAt_ = 0;  // real time
  double overAt_ = -1;  // game time of the crash
  double drivingSince_ = -1;
  bool finishing_ = false;
};

}  // namespace game
