// SDL's game controllers as the game's pad, through SDL's virtual joysticks: no device and no
// window, only the game-controller subsystem.
#include "platform_pad_fixture.h"

namespace {

using engine::Input;
using engine::PadAxis;
using engine::PadButton;
using pad_test::PadTest;
using pad_test::VirtualPad;

TEST_F(PadTest, ButtonsSticksAndTriggersArriveByName) {
  VirtualPad pad = plug();
  ASSERT_TRUE(Input::padConnected());
  struct ButtonCase {
    SDL_GameControllerButton sdl;
    PadButton game;
  };
  const ButtonCase buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
  };
  for (const ButtonCase& c : buttons) {
    pad.button(c.sdl, true);
    frame();
    EXPECT_TRUE(Input::padButtonDown(c.game)) << engine::padButtonName(c.game);
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
      if (static_cast<PadButton>(b) == c.game) continue;
      EXPECT_FALSE(Input::padButton(static_cast<PadButton>(b))) << b;
    }
    pad.button(c.sdl, false);
    frame();
    EXPECT_TRUE(Input::padButtonUp(c.game)) << engine::padButtonName(c.game);
  }
  struct AxisCase {
    SDL_GameControllerAxis sdl;
    int16_t raw;
    PadAxis game;
    float value;
  };
  const AxisCase axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, PadAxis::LeftX, -1},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAxis::LeftY, 1},  // SDL's up is negative; the game's positive
      {SDL_CONTROLLER_AXIS_RIGHTX, 16384, PadAxis::RightX, 0.5f},
      // A trigger's joystick axis runs over the whole range; SDL's mapping makes it 0..32767.
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -16384, PadAxis::LeftTrigger, 0.25f},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, PadAxis::LeftTrigger, 0},
  };
  for (const AxisCase& c : axes) {
    pad.axis(c.sdl, c.raw);
    frame();
    EXPECT_NEAR(Input::padAxis(c.game), c.value, 1e-3f) << engine::padAxisName(c.game) << " at " << c.raw;
  }
}

TEST_F(PadTest, APadPluggedInTakesOverAndUnpluggingHandsBack) {
  VirtualPad first = plug("First Pad");
  first.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  ASSERT_TRUE(Input::padButton(PadButton::A));
  EXPECT_EQ(pads.activeName(), "First Pad");

  // A second pad: it is the one in use, with its own (resting) state.
  VirtualPad second = plug("Second Pad");
  EXPECT_TRUE(Input::padAdded());
  EXPECT_EQ(pads.count(), 2);
  EXPECT_EQ(pads.activeName(), "Second Pad");
  EXPECT_FALSE(Input::padButton(PadButton::A)) << "the first pad's held button is not the second's";
  first.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frame();
  EXPECT_EQ(Input::padAxis(PadAxis::LeftX), 0) << "the pad not in use moves nothing";

  // A press on the first makes it the one in use again, with its whole state.
  first.button(SDL_CONTROLLER_BUTTON_X, true);
  frame();
  EXPECT_EQ(pads.activeName(), "First Pad");
  EXPECT_TRUE(Input::padButtonDown(PadButton::X));
  EXPECT_TRUE(Input::padButton(PadButton::A));
  EXPECT_FLOAT_EQ(Input::padAxis(PadAxis::LeftX), 1);

  // The pad in use unplugged: everything let go, and the other takes over.
  first.unplug();
  frame();
  EXPECT_TRUE(Input::padRemoved());
  EXPECT_TRUE(Input::padButtonUp(PadButton::A));
  EXPECT_TRUE(Input::padConnected());
  EXPECT_EQ(pads.activeName(), "Second Pad");
  EXPECT_EQ(Input::padAxis(PadAxis::LeftX), 0);

  second.unplug();
  frame();
  EXPECT_TRUE(Input::padRemoved());
  EXPECT_FALSE(Input::padConnected());
  EXPECT_EQ(pads.count(), 0);
  EXPECT_EQ(pads.activeName(), "");
}

TEST_F(PadTest, TheRumbleAskedForPlaysOnThePadInUseWhenItHasMotors) {
  VirtualPad plain = plug("No Motors", false);
  EXPECT_FALSE(pads.activeRumbles());
  Input::rumble(1, 0.5f, 0.3f);
  frame();  // asked of a pad without motors: nothing to play, nothing breaks
  VirtualPad shaker = plug("Motors", true);
  EXPECT_TRUE(pads.activeRumbles());
  EXPECT_TRUE(shaker.rumbles().empty()) << "an earlier request is not played on a newcomer";
  Input::rumble(1, 0.5f, 0.3f);
  frame();
  ASSERT_EQ(shaker.rumbles().size(), 1u);
  EXPECT_EQ(shaker.rumbles()[0].first, 0xFFFF);
  EXPECT_EQ(shaker.rumbles()[0].second, 0x8000);
  frame();
  EXPECT_EQ(shaker.rumbles().size(), 1u) << "each request plays once";
  EXPECT_EQ(Input::lastRumble().count, 2);
}

}  // namespace
