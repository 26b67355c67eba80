#pragma once
// The frames of one run, from the first to the one that ends it. Offscreen and headless runs
// step a fixed 1/60 s a frame as fast as they can, so a screenshot or a report at a given game
// time is the same on every run; a window on a real display keeps to real time, and a plain
// headless run to 60 frames a second. A run ends on a signal, a quit, --seconds, the script's
// end or failure, the --screenshot, or the end of a race it reports.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/core/frame_phases.h"
#include "engine/core/frame_stats.h"

namespace engine {
class Renderer;
class Window;
class World;
}  // namespace engine

namespace app {

class DirectRace;
class ScriptRunner;

class RunLoop {
 public:
  // `window` and `renderer` are null when headless; `race` and `script` when the run has none.
  RunLoop(const Options& o, engine::World& world, const engine::Window* window, engine::Renderer* renderer,
          DirectRace* race, ScriptRunner* script);
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs frames until the run ends (or `signal` is set); the exit code: 0, or 1 when the
  // script failed, the screenshot could not be written, the report asked for was not made or
  // a replay did not drive as its recording.
  int run(const std::atomic<int>& signal);

  // One frame of run(): false when the run is over (then end() gives the exit code). The
  // browser's loop calls it once per animation frame instead of run()'s loop.
  bool frame(const std::atomic<int>& signal);
  int end(const std::atomic<int>& signal);
  // A fixed-step run nobody watches in real time: the browser may run several frames at once.
  bool batchable() const { return fixedStep_ && !paced_; }

 private:
  enum class Next { Frame, Stop };
  // The end of the --seconds, and the script's commands due before this frame.
  Next beforeFrame();
  // This frame's seconds: the fixed step, or the real time since the last.
  double frameSeconds();
  bool screenshotDue(double dt) const;
  // The screenshot taken, or the reported race over.
  Next afterFrame(bool shotDue);
  // The start of a frame, for --stats.
  void timeFrame();
  // What is said at the end: the frame times, a report that never came.
  void finish(const std::atomic<int>& signal);

  static constexpr double kStep = 1.0 / 60.0;

  const Options& o_;
  engine::World& world_;
  engine::Renderer* renderer_;
  DirectRace* race_;
  ScriptRunner* script_;
  const bool fixedStep_;
  const bool paced_;
  int exitCode_ = 0;
  bool reported_ = false;
  double elapsed_ = 0;
  std::chrono::steady_clock::time_point last_, next_;
  // --stats: the time from the start of one frame to the start of the next, where it went,
  // and the frames of the race of --play from the end of its first second on (its scene built,
  // its first pictures drawn).
  engine::FrameStats frameTimes_;
  engine::FramePhases phases_;
  engine::FrameStats raceTimes_;
  std::chrono::steady_clock::time_point frameStart_;
  uint64_t framesTimed_ = 0;
  bool frameInRace_ = false;
  const std::string raceScene_;
  std::optional<double> raceShownAt_;     // unscaled time of the race scene's first frame
  std::optional<double> raceCpuAtStart_;  // the process's CPU milliseconds when its frames began
};

}  // namespace app
