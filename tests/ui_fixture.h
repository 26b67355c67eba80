#pragma once
// A headless world with the UI event system, a 1280x720 screen and helpers that move the mouse,
// fingers and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_frame.h"
#include "engine/ui/builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/overlay.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Input::reset();
    Device::setScreenSize(1280, 720);
    world.addSystem(&pump);
    events = std::make_unique<EventSystem>(world);
  }
  ~UiTest() override { Input::reset(); }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
  }
  void mouseTo(Vec2 p) {
    Input::setMousePosition(p);
    frame();
  }
  void mouseDown(Vec2 p) {
    Input::setMousePosition(p);
    Input::setMouseButton(0, true);
    frame();
  }
  void mouseUp(Vec2 p) {
    Input::setMousePosition(p);
    Input::setMouseButton(0, false);
    frame();
  }
  void mouseClick(Vec2 p) {
    mouseDown(p);
    mouseUp(p);
  }
  Canvas* canvas(std::string name = "Canvas", int sortOrder = 0) {
    // Reference resolution equal to the screen: one canvas unit is one pixel.
    return ui::makeCanvas(world, std::move(name), Vec2(1280, 720), 0.5f, sortOrder);
  }

  World world;
  InputFrame pump;  // the frame's input from what tests write, as headless runs do
  std::unique_ptr<EventSystem> events;
};

// Records the pointer events a widget receives, in order (it takes no drags).
struct Recorder : Component,
                  PointerEnterHandler,
                  PointerExitHandler,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler {
  std::vector<std::string> log;
  std::vector<int> pointers;
  void note(const char* what, const PointerEvent& e) {
    log.push_back(what);
    pointers.push_back(e.pointerId);
  }
  void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
  void onPointerExit(const PointerEvent& e) override { note("exit", e); }
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  int count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

}  // namespace uitest
