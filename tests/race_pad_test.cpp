// A game pad in the race, through SDL's virtual joysticks: its sticks, triggers and buttons as
// the driver input's values (the ones each physics step hands the car, and a replay keeps),
// plugging in and out mid-run, and the crash's rumble.
#include <cmath>

#include "game/race/autopilot/autopilot.h"
#include "platform_pad_fixture.h"
#include "screens_fixture.h"

namespace {

using engine::Input;
using engine::Key;
using pad_test::VirtualPad;

// Adds pad events to the screens fixture. Pad changes reach the game only when the events are
// pumped, so tests step with padFrames while a pad matters and with plain frames otherwise.
class PadRaceTest : public screens_test::ScreensTest {
 protected:
  void TearDown() override {
    // Input is static and outlives the test, so a key or pad value still held here would leak into
    // the next one.
    Input::reset();
    screens_test::ScreensTest::TearDown();
  }
  // Frames as a windowed run has them: the controllers' events, then the frame.
  void padFrames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Pumping comes first so that the frame already sees what the pad did; the other way round
      // each change would arrive a frame late.
      pad_test::pump(pads);
      frame();
    }
  }
  // Runs one frame before returning, so the game has met the pad by the time a test leans on it.
  VirtualPad plug(const char* name = "Race Pad") {
    VirtualPad pad(name, true);
    padFrames();
    return pad;
  }

  engine::GamePads pads;
};

// Each row holds the pad (and the W key) so for some frames, then reads the driver input. The
// rows run in order: a pedal's state carries from one to the next.
TEST_F(PadRaceTest, SticksTriggersAndTheDpadAreTheDriverInputsValues) {
  startRace();
  VirtualPad pad = plug();
  // The value expected for a half-leaned stick: the dead zone is cut off, the rest stretched back
  // to 0..1, then raised to the exponent. A dead zone of 0.2 and an exponent of 2, for instance,
  // would give 0.375 squared, about 0.14.
  const float half = std::pow((0.5f - engine::kStickDeadZone) / (1 - engine::kStickDeadZone), engine::kStickExponent);
  struct Row {
    const char* what;
    float stick;
    int dpad;  // -1 left, 0 none, 1 right
    float brakeTrigger, throttleTrigger;
    bool wKey;
    int frames;
    // For a d-pad row, steer holds only the direction; the size is worked out from the response
    // curve in the loop.
    float steer, motor;
    int brake;
  };
  const engine::AxisResponse& keys = Input::axisResponse();
  // The throttle has two thresholds: 0.25 reads as off when coming from rest but stays on after
  // 0.6, and 0.1 lets go. Reordering these rows changes what 0.25 should give.
  const Row rows[] = {
      {"a resting stick", 0.1f, 0, 0, 0, false, 5, 0, 0, 0},
      {"the stick full right", 1, 0, 0, 0, false, 5, 1, 0, 0},
      {"the stick half left: finer than half lock", -0.5f, 0, 0, 0, false, 5, -half, 0, 0},
      {"the throttle touched, under its threshold", 0, 0, 0, 0.25f, false, 5, 0, 0, 0},
      {"the throttle pressed", 0, 0, 0, 0.6f, false, 5, 0, 1, 0},
      {"eased off, not let go", 0, 0, 0, 0.25f, false, 5, 0, 1, 0},
      {"let go", 0, 0, 0, 0.1f, false, 5, 0, 0, 0},
      {"the brake", 0, 0, 1, 0, false, 5, 0, 0, 1},
      {"the brake let go", 0, 0, 0, 0, false, 5, 0, 0, 0},
      {"throttle by trigger and key", 0, 0, 0, 1, true, 5, 0, 1, 0},
      {"the trigger let go, W still held", 0, 0, 0, 0, true, 5, 0, 1, 0},
      {"W let go too", 0, 0, 0, 0, false, 5, 0, 0, 0},
      // (The axis the car is steered by moves with the physics steps, the curve's time is theirs.)
      {"the d-pad: the keyboard's response curve", 0, 1, 0, 0, false, 10, 1, 0, 0},
      {"the d-pad let go: back to the centre", 0, 0, 0, 0, false, 20, 0, 0, 0},
      {"the d-pad the other way", 0, -1, 0, 0, false, 30, -1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row sets every control, including those at rest, so only the driver input's own state
    // carries over from the row before.
    pad.lean(SDL_CONTROLLER_AXIS_LEFTX, r.stick);
    pad.lean(SDL_CONTROLLER_AXIS_TRIGGERLEFT, r.brakeTrigger);
    pad.lean(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, r.throttleTrigger);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, r.dpad > 0);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, r.dpad < 0);
    Input::setKey(Key::W, r.wKey);
    // Frames and physics steps do not line up, so the time held is counted in steps. With a step
    // of 0.02 s, ten frames (0.167 s) hold about eight steps, or 0.16 s.
    const uint64_t stepsBefore = world->clock().fixedSteps;
    padFrames(r.frames);
    const float held = static_cast<float>(world->clock().fixedSteps - stepsBefore) * world->clock().fixedDelta;
    // The curve is measured from the centre, which is why a row that lets go for 20 frames stands
    // between the two d-pad directions.
    const float steer = r.dpad != 0 ? r.steer * keys.afterHolding(held) : r.steer;
    EXPECT_NEAR(input()->SteerInput(), steer, 1e-3f);
    EXPECT_EQ(input()->MotorInput(), r.motor);
    EXPECT_EQ(input()->HandBrake(), r.brake);
  }
}

TEST_F(PadRaceTest, FaceButtonsBurnNitroSoundTheHornTurnTheCameraAndPause) {
  startRace();
  VirtualPad pad = plug();
  auto press = [&](SDL_GameControllerButton b) {
    pad.button(b, true);
    padFrames();
  };
  auto release = [&](SDL_GameControllerButton b) {
    pad.button(b, false);
    padFrames();
  };
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(rules()->useFull) << "A held burns nitro";
  // Ten more frames with the button still down show that nitro lasts as long as the hold and is
  // not a single pulse.
  padFrames(10);
  EXPECT_TRUE(rules()->useFull);
  release(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(rules()->useFull);

  // Only a change from the present state is checked, so the test does not depend on the headlights
  // starting on or off.
  const bool lights = car()->fontLight->activeSelf();
  press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_NE(car()->fontLight->activeSelf(), lights) << "X: the horn and its flash of the headlights";
  release(SDL_CONTROLLER_BUTTON_X);

  ASSERT_EQ(rules()->currentCameraParentIndex, 0);
  press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(rules()->currentCameraParentIndex, 1) << "Y: the next camera view";
  release(SDL_CONTROLLER_BUTTON_Y);

  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(frozen()) << "B is the menus' back key, not a driving control";
  release(SDL_CONTROLLER_BUTTON_B);

  press(SDL_CONTROLLER_BUTTON_START);
  release(SDL_CONTROLLER_BUTTON_START);
  // Pausing may bring up an interstitial ad, which has to be closed before the pause page is
  // checked.
  if (ads().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  EXPECT_TRUE(frozen()) << "Start pauses";
  EXPECT_TRUE(pause()->PageShown());
  press(SDL_CONTROLLER_BUTTON_START);
  release(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(pause()->PageShown()) << "and Start again resumes, through the countdown";
  // The page goes at once but the run unfreezes through a countdown; these 126 frames outlast it.
  seconds(2.1);
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(hud()->Shown());
}

TEST_F(PadRaceTest, APadUnpluggedMidRunPausesItAndLetsGoOfEverything) {
  startRace();
  VirtualPad pad = plug();
  pad.lean(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  pad.lean(SDL_CONTROLLER_AXIS_LEFTX, 1);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  padFrames(5);
  // Proves that throttle and nitro were really on, so the zeros after unplugging mean they were
  // let go.
  ASSERT_EQ(input()->MotorInput(), 1);
  ASSERT_TRUE(rules()->useFull);
  pad.unplug();
  padFrames(2);
  if (ads().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  EXPECT_TRUE(frozen()) << "the run waits for the player, as on a console";
  EXPECT_TRUE(pause()->PageShown());
  EXPECT_EQ(input()->MotorInput(), 0) << "no throttle stuck down";
  EXPECT_FALSE(rules()->useFull) << "no nitro stuck on";
  EXPECT_EQ(input()->SteerInput(), 0);
}

TEST_F(PadRaceTest, APadPluggedInMidRunTakesOverFromTheTouchControls) {
  startRace();
  // A phone's run on the arrow buttons: the stick moves nothing until a pad is plugged in.
  input()->controllType = game::InputType::Mobile;
  input()->SwitchController(1);
  // Run before the pad exists, this gives the baseline: the touch scheme alone steers nowhere.
  padFrames(10);
  EXPECT_EQ(input()->SteerInput(), 0);
  VirtualPad pad = plug();
  pad.lean(SDL_CONTROLLER_AXIS_LEFTX, -1);
  pad.lean(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  padFrames(3);
  EXPECT_EQ(input()->SteerInput(), -1) << "the pad steers in place of the touch scheme";
  EXPECT_EQ(input()->MotorInput(), 1);
  // Centred before unplugging, so any steering seen later can come only from the touch button.
  pad.lean(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.lean(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  padFrames(3);
  pad.unplug();
  padFrames(60);
  if (ads().isShowingInterstitialAd()) tap("btnCloseInterstitial");
  EXPECT_TRUE(frozen());
  tap("btnResume");
  seconds(2.1);
  input()->right = true;  // the arrow button held: the touch scheme steers again
  padFrames(12);
  // A loose bound: it is enough that the arrow button steers clearly to the right within 12
  // frames.
  EXPECT_GT(input()->SteerInput(), 0.5f);
}

TEST_F(PadRaceTest, ACrashRumblesThePad) {
  startRace();
  VirtualPad pad = plug();
  // The count runs on across rumbles, so the test compares it with the value from before the
  // crash.
  const int before = Input::lastRumble().count;
  crashIntoSlowCar();
  padFrames();
  ASSERT_EQ(Input::lastRumble().count, before + 1);
  EXPECT_FLOAT_EQ(Input::lastRumble().seconds, game::InputSystem::kCrashRumble[2]);
  // Asserted, not just expected, because the next check reads the first entry. The count above
  // shows that the game asked for a rumble; this shows that it reached the pad.
  ASSERT_EQ(pad.rumbles().size(), 1u) << "played on the pad's motors";
  EXPECT_EQ(pad.rumbles()[0].first, 0xFFFF);
  // 200 frames, over three seconds, leave time for a repeated rumble to show up.
  padFrames(200);
  EXPECT_EQ(pad.rumbles().size(), 1u) << "one crash, one rumble";
}

TEST_F(PadRaceTest, TheBotsCrashRumblesNobody) {
  startRace();
  VirtualPad pad = plug();
  world->create("Autopilot")->add<game::Autopilot>();
  // Gives the autopilot a frame in the world before the crash, so the bot is already present when
  // it happens.
  padFrames();
  const int before = Input::lastRumble().count;
  crashIntoSlowCar();
  padFrames(10);
  EXPECT_EQ(Input::lastRumble().count, before);
  EXPECT_TRUE(pad.rumbles().empty());
}

}  // namespace
