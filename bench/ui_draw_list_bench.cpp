// Building the UI draw list of a screen of 100 widgets (the heads-up display is about this
// size), with texts unchanged, with every text changing each frame, and one event-system frame
// (layout check plus a raycast per pointer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/overlay.h"

namespace {

using namespace engine;

// Members are destroyed in reverse order, so the overlay and the event system go before the world
// they were built on. The texts are plain pointers to labels living in that world.
struct Screen {
  World world;
  std::unique_ptr<EventSystem> events;
  std::vector<Text*> texts;
  std::unique_ptr<UiOverlay> overlay;

  // 40 images (some filled), 30 buttons with labels (60 widgets); 100 graphics in all.
  Screen() {
    // Screen size and input are program-wide state, so they are set afresh here before anything is
    // laid out, whatever an earlier benchmark left behind.
    Device::setScreenSize(1280, 720);
    Input::reset();
    events = std::make_unique<EventSystem>(world);
    Canvas* c = ui::makeCanvas(world, "Canvas");
    Object* root = &c->object();
    for (int i = 0; i < 40; ++i) {
      // Ten images to a row: i = 25 is column 5, row 2, placed at (620, 140).
      Image* img = ui::makeImage(root, "img" + std::to_string(i),
                                 ui::Place::at(Vec2(0), Vec2(20.0f + (i % 10) * 120.0f, 20.0f + (i / 10) * 60.0f), Vec2(100, 40)),
                                 Vec4(0.2f, 0.5f, 0.9f, 0.8f));
      // Every fourth image, ten in all, is drawn partly filled.
      if (i % 4 == 0) {
        img->setType(Image::Type::Filled);
        img->setFillAmount(0.6f);
      }
    }
    for (int i = 0; i < 30; ++i) {
      // Six buttons to a row: i = 17 lands at (1020, 440).
      Button* b = ui::makeButton(root, "btn" + std::to_string(i),
                                 ui::Place::at(Vec2(0), Vec2(20.0f + (i % 6) * 200.0f, 300.0f + (i / 6) * 70.0f), Vec2(180, 56)),
                                 "Button " + std::to_string(i), 24);
      texts.push_back(b->object().find("Text")->get<Text>());
    }
    overlay = std::make_unique<UiOverlay>(world);
    // One frame runs before any timing, keeping first-frame work out of the measured loops.
    world.frame(1.0 / 60.0);
  }
};

void BM_UiDrawList100Widgets(benchmark::State& state) {
  Screen s;
  DrawList2D dl;
  for (auto _ : state) {
    // The list is reused between iterations; without clearing, quads would pile up and the
    // counters below would no longer describe a single build.
    dl.clear();
    s.overlay->build(dl);
    benchmark::DoNotOptimize(dl.vertices.data());
  }
  state.counters["quads"] = static_cast<double>(dl.vertices.size() / 4);
  state.counters["batches"] = static_cast<double>(dl.cmds.size());
}
BENCHMARK(BM_UiDrawList100Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList100WidgetsTextsChanging(benchmark::State& state) {
  Screen s;
  DrawList2D dl;
  int n = 0;
  for (auto _ : state) {
    ++n;
    // Consecutive frames give each label a different number, so no text repeats its last value:
    // label 0 goes from 998 to 999, then wraps to 0.
    for (size_t i = 0; i < s.texts.size(); ++i) s.texts[i]->setText(std::to_string((n + static_cast<int>(i)) % 1000));
    dl.clear();
    s.overlay->build(dl);
    benchmark::DoNotOptimize(dl.vertices.data());
  }
}
BENCHMARK(BM_UiDrawList100WidgetsTextsChanging)->Unit(benchmark::kMicrosecond);

void BM_UiEventFrame100Widgets(benchmark::State& state) {
  Screen s;
  // The pointer is placed once, outside the loop, so each iteration handles the same position and
  // only the event system's work is timed.
  Input::setMousePosition(Vec2(300, 330));
  Input::beginFrame(1.0f / 60.0f);
  for (auto _ : state) s.events->beginFrame(s.world);
}
BENCHMARK(BM_UiEventFrame100Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
