#include "app/run_loop.h"

#include <cstdio>
#include <ctime>
#include <thread>

#include "app/direct_race.h"
#include "app/script_runner.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace app {

namespace {
// CPU time of the whole process (the game's thread and the GL driver's), in milliseconds: a
// frame's cost that other work on the machine changes far less than the wall clock.
double processCpuMs() { return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }
}  // namespace

RunLoop::RunLoop(const Options& o, engine::World& world, const engine::Window* window, engine::Renderer* renderer,
                 DirectRace* race, ScriptRunner* script)
    : o_(o),
      world_(world),
      renderer_(renderer),
      race_(race),
      script_(script),
      fixedStep_(!window || window->isOffscreen() || !o.screenshot.empty()),
      paced_(!window && !o.seconds && !race && o.screenshot.empty() && !script),
      last_(std::chrono::steady_clock::now()),
      next_(last_),
      frameStart_(last_),
      framesTimed_(world.clock().frameCount),
      raceScene_(race ? race->sceneName() : std::string()) {
  if (o.stats) world.setFramePhases(&phases_);
}

RunLoop::~RunLoop() {
  if (world_.framePhases() == &phases_) world_.setFramePhases(nullptr);
}

int RunLoop::run(const std::atomic<int>& signal) {
  while (frame(signal)) {
  }
  return end(signal);
}

bool RunLoop::frame(const std::atomic<int>& signal) {
  if (signal || world_.quitRequested()) return false;
  if (o_.stats) timeFrame();
  if (beforeFrame() == Next::Stop) return false;
  if (o_.stats) phases_.lap("script");
  const double dt = frameSeconds();
  const bool shotDue = screenshotDue(dt);
  if (shotDue) renderer_->requestScreenshot(o_.screenshot);
  world_.frame(dt);
  elapsed_ += dt;
  if (afterFrame(shotDue) == Next::Stop) return false;
#ifndef __EMSCRIPTEN__  // the browser paces its own animation frames
  if (paced_) {
    next_ += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next_);
  }
#endif
  return true;
}

int RunLoop::end(const std::atomic<int>& signal) {
  finish(signal);
  return exitCode_;
}

RunLoop::Next RunLoop::beforeFrame() {
  if (o_.seconds && !race_ && elapsed_ >= *o_.seconds - 1e-9) return Next::Stop;
  if (!script_) return Next::Frame;
  switch (script_->beforeFrame(world_, renderer_)) {
    case ScriptRunner::Status::Failed:
      std::fprintf(stderr, "highway: %s\n", script_->failure().c_str());
      exitCode_ = 1;
      return Next::Stop;
    case ScriptRunner::Status::Done: return Next::Stop;
    case ScriptRunner::Status::Running: return Next::Frame;
  }
  return Next::Frame;
}

double RunLoop::frameSeconds() {
  if (fixedStep_) return kStep;
  auto now = std::chrono::steady_clock::now();
  double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return dt <= 0 ? 1e-4 : dt;
}

bool RunLoop::screenshotDue(double dt) const {
  return !o_.screenshot.empty() && renderer_ &&
         (engine::Time::time() + dt * world_.clock().scale >= o_.at - 1e-9 ||
          elapsed_ > o_.at + 60.0);  // a game frozen for a minute: take it anyway
}

RunLoop::Next RunLoop::afterFrame(bool shotDue) {
  if (shotDue) {
    if (!renderer_->lastScreenshotOk()) {
      std::fprintf(stderr, "highway: cannot write the screenshot %s\n", o_.screenshot.c_str());
      exitCode_ = 1;
    }
    return Next::Stop;
  }
  // A reported race (--json or --seconds) and a headless replay end with their run; a race to
  // play goes on to the game-over screen and whatever the player chooses there.
  if (race_ && race_->endsTheRun() && race_->finished(world_)) {
    if (o_.json) race_->printReport(stdout);
    reported_ = true;
    const std::string left = race_->divergence();
    if (!left.empty()) {
      std::fprintf(stderr, "highway: the replay did not drive as its recording: %s\n", left.c_str());
      exitCode_ = 1;
    }
    return Next::Stop;
  }
  return Next::Frame;
}

void RunLoop::timeFrame() {
  auto now = std::chrono::steady_clock::now();
  if (world_.clock().frameCount > framesTimed_) {
    const double ms = std::chrono::duration<double, std::milli>(now - frameStart_).count();
    frameTimes_.add(ms);
    if (frameInRace_) raceTimes_.add(ms);
  } else {
    phases_.abandonFrame();  // the world ran no frame since the last start
  }
  phases_.beginFrame(engine::Time::time());
  framesTimed_ = world_.clock().frameCount;
  frameStart_ = now;
  // The race's frames from the end of its first second: the frame about to start belongs to it.
  const double t = world_.clock().unscaledTime;
  if (race_ && !raceShownAt_ && world_.activeScene() == raceScene_) raceShownAt_ = t;
  frameInRace_ = raceShownAt_ && t >= *raceShownAt_ + 1.0;
  if (frameInRace_ && !raceCpuAtStart_) raceCpuAtStart_ = processCpuMs();
}

void RunLoop::finish(const std::atomic<int>& signal) {
  if (o_.stats) {
    timeFrame();
    phases_.abandonFrame();
    std::fprintf(stderr, "highway: %s\n", engine::FrameStats::format(frameTimes_.summary()).c_str());
    if (raceTimes_.count() && raceCpuAtStart_)
      std::fprintf(stderr, "highway: the race after its first second: %s  cpu %.2f ms a frame (every thread)\n",
                   engine::FrameStats::format(raceTimes_.summary()).c_str(),
                   (processCpuMs() - *raceCpuAtStart_) / static_cast<double>(raceTimes_.count()));
    std::fprintf(stderr, "highway: %s\n", phases_.format().c_str());
  }
  // A report was asked for and the run ended before the race did: say so, print no record.
  if (o_.json && !reported_ && exitCode_ == 0) {
    std::fprintf(stderr, "highway: the run ended before the race did (%s); no report\n",
                 signal ? "interrupted" : script_ ? "the script ended" : "the game quit");
    exitCode_ = 1;
  }
}

}  // namespace app
