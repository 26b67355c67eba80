// The browser's frame loop (see browser_loop.h): emscripten's main loop on the page's
// animation frames, and the end of the run handed to the page.
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "app/browser_loop.h"

namespace app {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
  bool batched = false;
};

// A batch of fixed-step frames stops after this long, so the page stays responsive.
constexpr double kBatchMilliseconds = 12.0;

void oneAnimationFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  const double start = emscripten_get_now();
  bool more = true;
  int frames = 0;
  do {
    more = loop->frame();
    ++frames;
  } while (more && loop->batched && emscripten_get_now() - start < kBatchMilliseconds);
  // The page counts the frames run and notes when the first was shown (tests and the page's
  // benchmark read them).
  EM_ASM({
    if (!window.highwayFrames) window.highwayFirstFrameAt = performance.now();
    window.highwayFrames = (window.highwayFrames || 0) + $0;
  }, frames);
  if (more) return;
  emscripten_cancel_main_loop();
  // The run's end as a program's: the page hears the exit code (web/page.js, Module.onExit).
  std::exit(loop->finish());
}
}  // namespace

void runInBrowser(std::function<bool()> frame, std::function<int()> finish, bool batched) {
  static Loop loop;
  loop = Loop{std::move(frame), std::move(finish), batched};
  emscripten_set_main_loop_arg(oneAnimationFrame, &loop, 0, 1);
  __builtin_unreachable();
}

}  // namespace app
