// The browser's frame loop (see browser_loop.h): emscripten's main loop on the page's
// animation frames, and the end of the run handed to the page.
#include <emscripten.h>

#include <cstdio>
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
  do {
    more = loop->frame();
  } while (more && loop->batched && emscripten_get_now() - start < kBatchMilliseconds);
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  std::fflush(stdout);
  std::fflush(stderr);
  // The page shows the end and tells its tests (library_highway.js).
  EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}
}  // namespace

void runInBrowser(std::function<bool()> frame, std::function<int()> finish, bool batched) {
  static Loop loop;
  loop = Loop{std::move(frame), std::move(finish), batched};
  emscripten_set_main_loop_arg(oneAnimationFrame, &loop, 0, 1);
  __builtin_unreachable();
}

}  // namespace app
