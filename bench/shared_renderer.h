#pragma once
// What the drawn benchmarks draw with: an offscreen 1280x720 window, and the one renderer on it
// that the whole benchmark process shares.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace bench {

// An offscreen window of 1280x720 without vsync, or null with the benchmark skipped.
inline std::unique_ptr<engine::Window> openOffscreenWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowConfig cfg;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.vsync = false;
  std::string err;
  auto window = engine::Window::open(cfg, &err);
  if (!window) state.SkipWithError(("no window: " + err).c_str());
  return window;
}

// The drawn benchmarks' renderer, on an offscreen window of its own: one for the whole
// process, as the game has. Scenery and pictures the art cache keeps free their pixels once a
// renderer holds them, so a second renderer (the next run of a benchmark) would find them gone
// and draw them white. Both are left for the process's exit to take down.
inline engine::Renderer* sharedRenderer(benchmark::State& state) {
  static engine::Window* window = nullptr;
  static engine::Renderer* renderer = nullptr;
  if (!renderer) {
    window = openOffscreenWindow(state).release();
    if (!window) return nullptr;
    renderer = new engine::Renderer(*window);
  }
  renderer->timesPasses = false;
  return renderer;
}

}  // namespace bench
