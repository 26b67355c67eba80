#pragma once
// SDL's virtual game controllers for tests: plugged into the game-controller subsystem alone (no
// window, no device), and read by the game's GamePads as it reads real pads. A frame starts as
// the event pump starts one: the controllers' events, the rumble asked for, the input frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/game_pads.h"

namespace pad_test {

// One virtual pad with every button and axis of a common console pad, with or without motors.
class VirtualPad {
 public:
  VirtualPad(const std::string& name, bool motors) : state_(std::make_unique<State>()) {
    state_->name = name;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = state_->name.c_str();
    desc.userdata = state_.get();
    if (motors) desc.Rumble = &VirtualPad::onRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (index < 0) return;
    instance_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);  // a handle of the test's own, to move its controls
  }
  VirtualPad(VirtualPad&& o) noexcept
      : state_(std::move(o.state_)),
        instance_(std::exchange(o.instance_, -1)),
        joystick_(std::exchange(o.joystick_, nullptr)) {}
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { unplug(); }

  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void axis(SDL_GameControllerAxis a, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
  // A stick's lean (y up) or a trigger's press (0..1) in the game's terms. A trigger's joystick
  // axis runs over the whole range: SDL's mapping halves it into the trigger's 0..32767.
  void lean(SDL_GameControllerAxis a, float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
      axis(a, static_cast<int16_t>(std::lround(-32768 + std::max(0.0f, v) * 65535)));
    else
      axis(a, static_cast<int16_t>(
                  std::lround((a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v) * 32767)));
  }
  void unplug() {
    if (instance_ < 0) return;
    if (joystick_) SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    instance_ = -1;
    joystick_ = nullptr;
  }
  // What the game asked of its motors: the strong and the weak one, 0..65535.
  const std::vector<std::pair<int, int>>& rumbles() const { return state_->rumbles; }

 private:
  struct State {
    std::string name;
    std::vector<std::pair<int, int>> rumbles;
  };
  static int SDLCALL onRumble(void* userdata, Uint16 strong, Uint16 weak) {
    static_cast<State*>(userdata)->rumbles.emplace_back(strong, weak);
    return 0;
  }
  std::unique_ptr<State> state_;  // where SDL's callback writes: it stays put when the pad moves
  SDL_JoystickID instance_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Reads SDL's queue into the pads as the event pump does, then the rumble asked for.
inline void pump(engine::GamePads& pads) {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) pads.handle(e);
  pads.afterEvents();
}

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::reset();
    ASSERT_TRUE(pads.available()) << SDL_GetError();
    frame();
  }
  void TearDown() override { engine::Input::reset(); }

  // A pad plugged in, and the frame that sees it.
  VirtualPad plug(const std::string& name = "Test Pad", bool motors = true) {
    VirtualPad pad(name, motors);
    frame();
    return pad;
  }
  void frame() {
    pump(pads);
    engine::Input::beginFrame(1.0f / 60);
  }

  engine::GamePads pads;
};

}  // namespace pad_test
