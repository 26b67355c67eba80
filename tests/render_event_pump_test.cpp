// SDL's events as the game sees them: keys, the mouse from the bottom-left, touches with small
// finger ids, focus and quit, the screen size and screen sleep. Events are pushed into SDL's
// own queue, so the real pump reads them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/window.h"

using namespace engine;

namespace {

// Feeds hand-built SDL events through the real SDL queue and checks what the game reads
// afterwards. A test pushes its events first, then calls step(), which lets the pump turn them
// into Input, Device and World state, and only then asserts. Input and Device are static and
// outlive a test, so SetUp resets the first and TearDown switches the second's sleep setting back.
// Expected pixels follow from the fixture's 200 by 100 window. The key table and tilt tests call
// static conversions and need no window.
class FocusProbe : public Component {
 public:
  std::vector<bool> seen;
  void onApplicationFocus(bool focused) override { seen.push_back(focused); }
};

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. This must run before the window
    // opens, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Input::reset();
    WindowConfig cfg;
    cfg.width = 200;
    cfg.height = 100;
    cfg.msaa = 0;
    std::string err;
    window = Window::open(cfg, &err);
    ASSERT_TRUE(window) << err;
    world = std::make_unique<World>();
    pump = std::make_unique<EventPump>(*window);
    // Pumping first brings waiting driver events into the queue, so the flush drops them too; a
    // leftover focus event would otherwise upset the exact list the focus test expects.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
  }
  void TearDown() override { Device::setNeverSleep(false); }

  // SDL copies the event, so a local will do. It returns 1 when queued, 0 when filtered out and a
  // negative number on error.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    push(e);
  }
  // x and y are fractions of the window, 0 to 1, counted from the top-left.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  void window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }
  // One frame's start: the pump, then the input frame.
  void step() { pump->beginFrame(*world); }

  // Destroyed in reverse order, so the pump goes before the window it was built on.
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  std::unique_ptr<EventPump> pump;
};

TEST_F(EventPumpTest, KeysGoDownAndUpWithEscapeAsTheBackKey) {
  key(SDLK_a, true);
  key(SDLK_ESCAPE, true);
  step();
  EXPECT_TRUE(Input::keyDown(Key::A));
  EXPECT_TRUE(Input::key(Key::A));
  EXPECT_TRUE(Input::backPressed());
  key(SDLK_a, false);
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.keysym.sym = SDLK_ESCAPE;
  repeat.key.repeat = 1;  // held keys repeating are not new presses
  push(repeat);
  step();
  EXPECT_TRUE(Input::keyUp(Key::A));
  EXPECT_FALSE(Input::backPressed());
}

TEST(EventPumpKeys, SdlKeysMapToTheGamesKeys) {
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_LEFT, Key::Left},   {SDLK_d, Key::D},          {SDLK_7, Key::Num7},       {SDLK_F12, Key::F12},
      {SDLK_SPACE, Key::Space}, {SDLK_AC_BACK, Key::Escape}, {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_KP_ENTER, Key::Return}, {SDLK_CAPSLOCK, Key::Unknown},
  };
  // Caps Lock stands for keys with no counterpart, which give Unknown.
  for (auto [sdl, key] : cases) EXPECT_EQ(EventPump::keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

TEST_F(EventPumpTest, MousePositionCountsFromTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 10;  // near the top in SDL's terms
  push(e);
  step();
  // The height is 100, so y = 100 - 10 = 90. SDL's left button becomes button 0.
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 90));
  EXPECT_TRUE(Input::mouseButtonDown(0));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.which = SDL_TOUCH_MOUSEID;  // made up from a touch: the touch itself counts
  m.motion.x = 150;
  m.motion.y = 50;
  push(m);
  step();
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 90));
}

TEST_F(EventPumpTest, FingersGetTheLowestFreeIdInPixels) {
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 88, 0.5f, 0.5f);
  step();
  ASSERT_EQ(Input::touches().size(), 2u);
  EXPECT_EQ(Input::touches()[0].fingerId, 0);
  // x = 0.25 × 200 = 50; y = (1 - 0.25) × 100 = 75.
  EXPECT_EQ(Input::touches()[0].position, Vec2(50, 75));
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::touches()[1].fingerId, 1);
  finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
  finger(SDL_FINGERMOTION, 88, 0.6f, 0.5f);
  step();
  // A lifted finger stays listed for the frame in which it ends, so index 1 is still the second
  // finger.
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Moved);
  // (0.6 - 0.5) × 200 = 20, with a tolerance because 0.6f is not exact.
  EXPECT_NEAR(Input::touches()[1].deltaPosition.x, 20, 1e-3f);
  EXPECT_NEAR(Input::touches()[1].deltaPosition.y, 0, 1e-3f);
  finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);  // a new finger takes the freed id 0
  step();
  bool found = false;
  // Looks for the new touch by phase, so the test does not depend on its place in the list.
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) {
      EXPECT_EQ(t.fingerId, 0);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(EventPumpTest, FocusQuitScreenSizeAndSleepReachTheGame) {
  auto* probe = world->create("Probe")->add<FocusProbe>();
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  // A wrong size on purpose: only the step can bring back 200 by 100.
  Device::setScreenSize(1, 1);
  Device::setNeverSleep(true);
  step();
  // Both changes arrive in one frame, and each is reported in order, not just the final state.
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(Device::screenWidth(), 200);
  EXPECT_EQ(Device::screenHeight(), 100);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  Device::setNeverSleep(false);
  EXPECT_FALSE(world->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  step();
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_TRUE(world->quitRequested());
}

TEST(EventPumpTilt, DeviceAxesTurnWithTheScreen) {
  const Vec3 device(0.1f, -0.9f, 0.3f);  // held upright, leaning a little to the right
  EXPECT_EQ(EventPump::screenFromDevice(device, SDL_ORIENTATION_PORTRAIT), device);
  // Landscape turns (x, y) into (-y, x), so (0.1, -0.9) gives (0.9, 0.1); flipped landscape gives
  // (y, -x). z stays, and swaps and sign changes lose no precision, so exact comparison works.
  EXPECT_EQ(EventPump::screenFromDevice(device, SDL_ORIENTATION_LANDSCAPE), Vec3(0.9f, 0.1f, 0.3f));
  EXPECT_EQ(EventPump::screenFromDevice(device, SDL_ORIENTATION_LANDSCAPE_FLIPPED), Vec3(-0.9f, -0.1f, 0.3f));
  EXPECT_EQ(EventPump::screenFromDevice(device, SDL_ORIENTATION_PORTRAIT_FLIPPED), Vec3(-0.1f, 0.9f, 0.3f));
}

}  // namespace
