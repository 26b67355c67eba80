#pragma once
// Game time, as the components see it. Game time advances by the frame time times the time
// scale and the playback rate; either at 0 freezes it and stops physics steps. Real
// ("unscaled") time always runs. The scale is the game's own (pauses, a crash's freeze); the
// rate belongs to whoever watches the world run (a replay played slower or faster), so that
// neither undoes the other.
#include <cstdint>

namespace engine {

struct Clock {
  float fixedDelta = 0.02f;
  float maxDelta = 1.0f / 3.0f;  // a long stall is taken as this much game time, not more
  float scale = 1.0f;
  float playbackRate = 1.0f;
  float delta = 0;               // this frame's game seconds (the fixed step inside a physics step)
  float frameDelta = 0;          // this frame's game seconds, whatever the phase
  float unscaledDelta = 0;
  double time = 0;               // game seconds since start
  double fixedTime = 0;          // game time of the last physics step
  uint64_t fixedSteps = 0;       // physics steps run since the world began (counted as each starts)
  double unscaledTime = 0;
  double realtime = 0;           // real seconds since start-up
  uint64_t frameCount = 0;
  double accumulator = 0;        // game time not yet consumed by physics steps
  bool inFixedStep = false;
};

// The clock of the world that runs (the world sets it); an idle clock when none does.
const Clock& currentClock();

class Time {
 public:
  static float delta() { return currentClock().delta; }
  static float fixedDelta() { return currentClock().fixedDelta; }
  static float scale() { return currentClock().scale; }
  static void setScale(float scale);
  static float playbackRate() { return currentClock().playbackRate; }
  static void setPlaybackRate(float rate);
  static uint64_t fixedSteps() { return currentClock().fixedSteps; }
  static float unscaledDelta() { return currentClock().unscaledDelta; }
  static double time() { return currentClock().time; }
  static double unscaledTime() { return currentClock().unscaledTime; }
  static double realtimeSinceStartup() { return currentClock().realtime; }
  static uint64_t frameCount() { return currentClock().frameCount; }
};

}  // namespace engine
