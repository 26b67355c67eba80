#pragma once
// Where a frame's time goes, phase by phase (for --stats): the loop starts each frame, the world
// marks the end of each of its phases (input, fixed steps, update, each system's end of frame,
// destruction and scene changes) and a system may split its own share (the renderer: drawing,
// waiting for the frame before, the swap). A mark gives the time since the mark before to the
// phase it names, so a frame's phases add up to the frame. The slowest frames are kept with
// their phases: what a player feels as a hitch is named by them.
//
//   FramePhases phases;  world.setFramePhases(&phases);
//   each frame: phases.beginFrame(gameSeconds); ... phases.lap("draw"); ...
//   phases.endFrame();  phases.format()
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_stats.h"

namespace engine {

class FramePhases {
 public:
  // How many of the slowest frames are kept with their phases.
  static constexpr size_t kSlowestKept = 5;

  // A clock in milliseconds; the steady clock unless a test hands in its own.
  using Clock = std::function<double()>;
  explicit FramePhases(Clock clock = {});

  // Closes the frame before (its rest goes to "loop": the time between the world's frames) and
  // starts a frame at game time `gameSeconds`.
  void beginFrame(double gameSeconds);
  // The time since the last mark goes to `phase`, a name that lives as long as the program (a
  // literal). Outside a frame it does nothing.
  void lap(const char* phase);
  // Closes the frame now being timed, if any.
  void endFrame();
  // Forgets the frame now being timed (one the world never ran).
  void abandonFrame() {
    inFrame_ = false;
    std::fill(current_.begin(), current_.end(), 0.0);
  }

  struct Phase {
    const char* name;
    // Over every frame, 0 in the frames it was not marked in. The percentiles are read off a
    // histogram of steps of 2 % (the memory of a run of any length stays the same); the mean
    // and the worst are exact.
    FrameStats::Summary ms;
  };
  // The phases in the order they were first marked.
  std::vector<Phase> summary() const;

  struct SlowFrame {
    double ms = 0;
    double gameSeconds = 0;
    std::vector<double> phaseMs;  // by the phases' order
  };
  // The slowest frames, slowest first.
  const std::vector<SlowFrame>& slowest() const { return slowest_; }

  // Lines for a person: each phase's mean, median and 99th percentile, then the slowest frames
  // with the phases that took more than a millisecond.
  std::string format() const;

 private:
  size_t indexOf(const char* phase);
  void close(double now);

  // Frame times of one phase: the sum, the worst and how many fell in each step of 2 %.
  struct Spread {
    double sum = 0, max = 0;
    std::vector<uint32_t> counts;
    void add(double ms);
    FrameStats::Summary summary(size_t frames) const;
  };

  bool inFrame_ = false;
  Clock clock_;
  double frameStart_ = 0, last_ = 0;
  double frameGameSeconds_ = 0;
  std::vector<const char*> names_;
  std::vector<double> current_;   // this frame's milliseconds by phase
  std::vector<Spread> perPhase_;  // every frame's, by phase
  size_t framesClosed_ = 0;
  std::vector<SlowFrame> slowest_;
};

}  // namespace engine
