// The heads-up display: read-out formats, the needle, the badge slots, the pop-ups and the
// add-time strip; the hold buttons routed by name in each control layout, the steering wheel
// turned by a finger, the fuel bar, and the horn, camera and pause buttons.
#include <cmath>
#include <limits>

#include "game/services/game_manager.h"
#include "game/ui/number_format.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

// Drives the race scene's read-outs and buttons in two ways. The read-out tests call the update
// methods on info() directly and compare the text, fill, angle or position that results. The
// button tests go through tap(), press() and release(), which find a widget by name and run a
// frame, and then look at the driver input, the rules or the car for the effect. Each test calls
// startRace() before it touches a widget, and anything that shapes the race, such as the mode, is
// set before that call.
class HudTest : public ScreensTest {
 protected:
  // Stores the control type, has the pause view apply it, then runs one frame so that the layout
  // is in place before a test looks up its buttons. Types as used below: 0 is tilt, 1 the arrows,
  // 2 the steering wheel.
  void useControls(int type) {
    game::SetManager::Instance->ControlType(type);
    pause()->SetDefController();
    frame();
  }
};

TEST_F(HudTest, SpeedDigitsAndNeedleFollowTheSpeedOnADialScaledToTheCar) {
  startRace();
  // The race scaled the dial to this car: its top speed with the nitro's 20 fits, rounded up.
  const float top = info()->DialTop();
  EXPECT_GE(top, car()->MaxSpeed + 20);
  // Rounding up may add less than 41 to the top speed plus 20, so the dial never ends up far
  // larger than the car needs.
  EXPECT_LT(top, car()->MaxSpeed + 20 + 41);
  struct Case {
    float topKmh, kmh;
    const char* digits;
    float needle;
  };
  // The needle falls linearly from 165 degrees at rest to 10 at the dial's top, a sweep of 155. At
  // 75 on a 150 dial that is 165 - 155 * 0.5 = 87.5. Past the top it stays at 10 while the digits
  // go on to "200". The digits are rounded and padded to two places, so 7.5 reads "08". A
  // requested top of 255 becomes a dial of 280, which is why 140 sits at mid-sweep and 280 at the
  // end.
  for (Case c : {Case{150, 0, "00", 165}, Case{150, 75, "75", 87.5f}, Case{150, 150, "150", 10}, Case{150, 200, "200", 10},
                 Case{150, 7.5f, "08", 157.25f}, Case{180, 90, "90", 87.5f}, Case{255, 140, "140", 165 - 155 * 140 / 280.0f},
                 Case{255, 280, "280", 10}}) {
    info()->SetDialTop(c.topKmh);
    info()->UpdateCurrentSpeed(c.kmh);
    EXPECT_EQ(info()->txtCurrentSpeed->text(), c.digits) << c.kmh;
    EXPECT_NEAR(info()->imgIndic->object().localEulerAngles().z, c.needle, 1e-3) << c.topKmh << " " << c.kmh;
  }
}

TEST_F(HudTest, TheCockpitViewShowsOnlyTheDigitsTheOutsideViewsTheDial) {
  startRace();
  // The expectations below hold for camera 0, the cockpit; a tap on the camera button then moves
  // to an outside view.
  ASSERT_EQ(rules()->currentCameraParentIndex, 0);
  EXPECT_FALSE(visible("Dial")) << "the dashboard has its own dials";
  EXPECT_TRUE(visible("CompactSpeed"));
  EXPECT_TRUE(visible("txtCurrentSpeed"));
  tap("btnCamera");
  EXPECT_TRUE(visible("Dial"));
  EXPECT_FALSE(visible("CompactSpeed"));
  EXPECT_TRUE(visible("txtCurrentSpeed"));
}

TEST_F(HudTest, ReadoutsFormatDistanceSecondsAndCombo) {
  startRace();
  info()->UpdateDistance(1.234f);
  EXPECT_EQ(text("txtDistance"), "1.23");
  info()->UpdateHighSpeed(2.25f);
  EXPECT_EQ(text("txtHighSpeed"), "2.3");
  info()->UpdateScore(12345);
  EXPECT_EQ(text("txtScore"), "12345");
  info()->ShowOrHideOverTake(true, 4);
  EXPECT_TRUE(visible("imgOverTake"));
  EXPECT_EQ(text("txtCombo"), "X4");
  // The 9 passed while hiding must not reach the text, which keeps the 4 from the last show.
  info()->ShowOrHideOverTake(false, 9);
  EXPECT_FALSE(visible("imgOverTake"));
  EXPECT_EQ(text("txtCombo"), "X4") << "hiding leaves the count alone";
  // The value goes to the fill as it is: 0.33 * 1.5 gives a fill of 0.495.
  info()->UpdateComboTime(0.33f * 1.5f);
  EXPECT_NEAR(info()->imgComboTime->fillAmount(), 0.495f, 1e-5);
}


// The rules push these read-outs every step and a read-out is written only when its text would
// change: a run of values, steady ones, halves, steps back and values spelled out, each read
// back as the format gives it.
TEST_F(HudTest, ReadoutsPushedEveryStepAlwaysShowTheLatestValue) {
  startRace();
  // Neighbours such as 1.234 and 1.2349 share one text, while 1.236 needs a new one. Infinity and
  // NaN are each followed by 3, because a skip-if-unchanged check must recover from both, and NaN
  // compares unequal even to itself.
  for (float d : {0.0f, 0.001f, 0.004f, 0.005f, 1.234f, 1.2349f, 1.236f, 1.234f, 2.675f, 2.67f, -0.001f, 0.0f,
                  std::numeric_limits<float>::infinity(), 3.0f, std::nanf(""), 3.0f}) {
    info()->UpdateDistance(d);
    EXPECT_EQ(text("txtDistance"), game::Fixed(d, 2)) << d;
    info()->UpdateHighSpeed(d);
    EXPECT_EQ(text("txtHighSpeed"), game::Fixed(d, 1)) << d;
  }
  for (int s : {0, 0, 50, 50, 49, 1000000, 0}) {
    info()->UpdateScore(s);
    EXPECT_EQ(text("txtScore"), std::to_string(s)) << s;
  }
  for (float t : {0.02f, 0.04f, 0.06f, 0.0f, 0.02f}) {
    info()->UpdateErrorRoad(t);
    // Zero hides the badge, so its text is not checked then. The 0.02 that follows must read "0.0"
    // again, not the "0.1" left by 0.06.
    if (t != 0) {
      EXPECT_EQ(text("txtErrorRoadTime"), game::Fixed(t, 1)) << t;
    }
  }
}
TEST_F(HudTest, BadgesShareTwoSlotsAndTheRemainingOneMovesUp) {
  startRace();
  ASSERT_TRUE(info()->SlotsRecorded());
  const Vec3 slot0 = info()->Slot(0), slot1 = info()->Slot(1);
  ASSERT_NE(slot0, slot1);
  Object& hs = info()->imgHighSpeed->object();
  Object& er = info()->imgErrorRoad->object();
  // Both badges start hidden, so the order in which they are shown below decides who gets which
  // slot.
  info()->ShowOrHideHighSpeed(false);
  info()->UpdateErrorRoad(0);

  info()->ShowOrHideHighSpeed(true);
  EXPECT_TRUE(hs.activeSelf());
  EXPECT_EQ(hs.localPosition(), slot0) << "alone: first slot";
  info()->UpdateErrorRoad(1.04f);
  EXPECT_TRUE(er.activeSelf());
  EXPECT_EQ(er.localPosition(), slot1) << "beside a shown badge: second slot";
  EXPECT_EQ(text("txtErrorRoadTime"), "1.0");
  info()->ShowOrHideHighSpeed(true);
  EXPECT_EQ(hs.localPosition(), slot0) << "showing a shown badge moves nothing";
  info()->ShowOrHideHighSpeed(false);
  EXPECT_FALSE(hs.activeSelf());
  EXPECT_EQ(er.localPosition(), slot0) << "the other one moves up";
  // The wrong-lane badge holds the first slot by now, so the high-speed badge comes back in the
  // second: slots go by order of appearance, not by badge.
  info()->ShowOrHideHighSpeed(true);
  EXPECT_EQ(hs.localPosition(), slot1);
  info()->UpdateErrorRoad(0);
  EXPECT_FALSE(er.activeSelf()) << "zero hides the wrong-lane badge";
  EXPECT_EQ(hs.localPosition(), slot0);
}

TEST_F(HudTest, OvertakeScoreFloatsUpAndASecondOneRestartsIt) {
  startRace();
  game::ScoreAni* right = info()->RightScoreAni;
  info()->ShowOverTakeScore(true, "200");
  EXPECT_TRUE(right->Showing());
  EXPECT_FALSE(info()->LeftScoreAni->Showing()) << "each side has its own";
  EXPECT_EQ(right->txt->text(), "X200");
  seconds(0.6);
  const float risen = right->object().localPosition().y;
  EXPECT_GT(risen, right->posY * 0.5f);
  info()->ShowOverTakeScore(true, "300");
  frame();
  EXPECT_LT(right->object().localPosition().y, risen * 0.2f) << "back at the bottom";
  EXPECT_EQ(right->txt->text(), "X300");
  // Counted from the first pop-up, more than 1.5 seconds have passed, so it can still be showing
  // only if the second call restarted its one-second life. The 0.2 seconds after this take it past
  // that second.
  seconds(0.9);
  EXPECT_TRUE(right->Showing()) << "the restarted pop-up lives its full second";
  seconds(0.2);
  EXPECT_FALSE(right->Showing());
  EXPECT_FALSE(right->object().activeSelf());
}

TEST_F(HudTest, AddTimeStripClimbsAndWrapsWhileRunning) {
  // The mode has to be chosen before startRace(), which sets up the clock for it.
  mode = game::ModeType::Timer;
  startRace();
  EXPECT_TRUE(info()->ClockShown());
  EXPECT_FALSE(info()->StripRunning()) << "a timed run starts without the strip";
  info()->SetAddTimeStrip(true);
  game::UIMoveAni* strip = info()->uiMoveAni;
  Object* piece = strip->BGs.front();
  ASSERT_TRUE(piece->activeSelf());
  const float y0 = piece->localPosition().y;
  seconds(1);
  EXPECT_GT(piece->localPosition().y, y0 + 30) << "50 pixels a second upward";
  // Ten seconds at 50 pixels a second is 500 pixels, more than the 426 between the two limits
  // below, so every piece has to wrap at least once to stay inside them.
  seconds(10);
  for (Object* p : strip->BGs) {
    EXPECT_LE(p->localPosition().y, 125.5f + 1);
    EXPECT_GE(p->localPosition().y, -300.5f);
  }
  info()->SetAddTimeStrip(false);
  for (Object* p : strip->BGs) EXPECT_FALSE(p->activeSelf());
}

TEST_F(HudTest, WithoutTheClockPauseAndCameraTakeItsHeight) {
  startRace();  // one-way: no clock
  EXPECT_FALSE(info()->ClockShown());
  // The clock is hidden in this mode but its object still has a position, which serves as the
  // reference height.
  const float clockY = info()->imgTime->object().position().y;
  EXPECT_FLOAT_EQ(hud()->btnPause->object().position().y, clockY);
  EXPECT_FLOAT_EQ(hud()->btnCamera->object().position().y, clockY);
  EXPECT_NE(hud()->btnPause->object().position().x, hud()->btnCamera->object().position().x) << "their own x";
}

TEST_F(HudTest, HoldButtonsActWhileHeldInEachLayout) {
  startRace();
  struct Case {
    int controls;
    const char* name;
    std::function<bool()> on;
  };
  // These are functions rather than values because each is asked twice, once with the button held
  // and once after its release.
  auto motor = [&] { return input()->MotorInput() == 1; };
  auto brake = [&] { return input()->HandBrake() == 1; };
  // The tilt layout shows only where there is a tilt sensor.
  engine::Input::setAcceleration(engine::Vec3(0, -1, 0), true);
  const Case cases[] = {
      {0, "btnThrottleG", motor}, {0, "btnBrakeG", brake},
      {1, "btnThrottleA", motor}, {1, "btnBrakeA1", brake},
      {1, "btnSteerLeft", [&] { return input()->left; }}, {1, "btnSteerRight", [&] { return input()->right; }},
      {2, "btnThrottleW", motor}, {2, "btnBrakeW", brake},
      {1, "btnFull", [&] { return rules()->useFull && car()->useFull; }},
  };
  for (const Case& c : cases) {
    useControls(c.controls);
    ASSERT_TRUE(visible(c.name)) << c.name << " shows with control type " << c.controls;
    press(c.name);
    EXPECT_TRUE(c.on()) << c.name << " pressed";
    release(c.name);
    EXPECT_FALSE(c.on()) << c.name << " released";
  }
  // The sensor state is static and outlives the test, so it is put back to "no sensor" for
  // whatever runs next.
  engine::Input::setAcceleration(engine::Vec3(0, -1, 0), false);
}

TEST_F(HudTest, WithoutATiltSensorTheArrowsStandInForTiltUntilASensorReports) {
  startRace();
  engine::Input::setAcceleration(engine::Vec3(0, -1, 0), false);
  useControls(0);
  EXPECT_TRUE(visible("btnSteerLeft"));
  EXPECT_TRUE(visible("btnThrottleA"));
  EXPECT_FALSE(visible("btnThrottleG"));
  press("btnSteerLeft");
  EXPECT_TRUE(input()->left) << "the arrows steer";
  release("btnSteerLeft");
  // A sensor that wakes up (a browser's first motion report) takes over.
  engine::Input::setAcceleration(engine::Vec3(0.1f, -1, 0), true);
  // One frame is enough: the layout changes over without the control type being applied again.
  frame();
  EXPECT_TRUE(visible("btnThrottleG"));
  EXPECT_FALSE(visible("btnSteerLeft"));
  EXPECT_FALSE(input()->ArrowsActive());
  engine::Input::setAcceleration(engine::Vec3(0, -1, 0), false);
}

TEST_F(HudTest, AHoldButtonWithAnotherNameDoesNothing) {
  startRace();
  useControls(1);
  // The arrow layout's brake answers to "btnBrakeA1" or "btnBrakeA2", not to its field's name.
  hud()->btnBrakeA->object().setName("btnBrakeA");
  press("btnBrakeA");
  EXPECT_EQ(input()->HandBrake(), 0);
  release("btnBrakeA");
  hud()->btnBrakeA->object().setName("btnBrakeA2");
  press("btnBrakeA2");
  EXPECT_EQ(input()->HandBrake(), 1);
  release("btnBrakeA2");
}

TEST_F(HudTest, ThrottleHeldWhenTheControlsHideIsLetGo) {
  startRace();
  useControls(1);
  press("btnThrottleA");
  ASSERT_EQ(input()->MotorInput(), 1);
  // The throttle is deliberately never released; pausing hides the controls under the finger.
  tap("btnPause");
  EXPECT_EQ(input()->MotorInput(), 0) << "no release reaches a hidden button: hiding lets go";
}

TEST_F(HudTest, SteeringWheelTurnsWithTheFingerAndReturnsWhenLetGo) {
  startRace();
  useControls(2);
  game::SteeringWheel* wheel = hud()->steeringWheel;
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(input()->steeringWheel, wheel) << "the wheel was handed to the driver input";
  Vec2 c = engine::ui::findRect(&wheel->object())->screenCenter();
  const int finger = 1500;
  // The finger goes down 120 pixels straight above the centre, which is 90 degrees in the loop
  // below. Nine steps of 10 degrees bring it to 0, to the right of the centre: a quarter turn
  // clockwise.
  events->queuePointer(finger, c + Vec2(0, 120), engine::EventSystem::Action::Down);
  frame();
  EXPECT_TRUE(wheel->Held());
  EXPECT_EQ(wheel->centerPoint, c);
  // A quarter turn clockwise, in small steps as a finger moves.
  for (int i = 1; i <= 9; ++i) {
    float a = (90 - 10.0f * i) * engine::kDeg2Rad;
    events->queuePointer(finger, c + Vec2(std::cos(a), std::sin(a)) * 120.0f, engine::EventSystem::Action::Move);
    frame();
  }
  EXPECT_NEAR(wheel->GetAngle(), 90, 12);
  // Euler z grows anticlockwise, so a wheel turned 90 degrees clockwise reads 270.
  EXPECT_NEAR(wheel->object().localEulerAngles().z, 360 - wheel->GetAngle(), 0.5f) << "the picture turns with it";
  EXPECT_GT(input()->SteerInput(), 0.3f);
  events->queuePointer(finger, c + Vec2(120, 0), engine::EventSystem::Action::Up);
  frame();
  EXPECT_FALSE(wheel->Held());
  // At 200 degrees a second a quarter turn takes about 0.45 seconds, so one second is ample, and
  // the angle must stop at exactly 0 without swinging past.
  seconds(1);
  EXPECT_EQ(wheel->GetAngle(), 0) << "back to the middle at 200 degrees a second";
}

TEST_F(HudTest, FuelBarStartsFullAndShowsTheShareOfTheTankLeft) {
  startRace();
  EXPECT_FLOAT_EQ(hud()->imgFull->fillAmount(), 1.0f) << "every race starts on a full tank, however small";
  const float tank = car()->Fuel;
  // With an empty tank the four cases below would all pass the same fuel, 0.
  ASSERT_GT(tank, 0);
  // Twice the tank still fills the bar to 1 and no further.
  for (auto [fuel, fill] : {std::pair{tank, 1.0f}, {tank * 0.5f, 0.5f}, {0.0f, 0.0f}, {tank * 2, 1.0f}}) {
    hud()->UpdateImgFull(fuel);
    EXPECT_FLOAT_EQ(hud()->imgFull->fillAmount(), fill) << fuel;
  }
}

TEST_F(HudTest, HornCameraAndPauseButtons) {
  startRace();
  const bool lights = car()->fontLight->activeSelf();
  press("btnHorn");
  EXPECT_NE(car()->fontLight->activeSelf(), lights) << "the horn flashes the headlights as the button goes down";
  auto* clicks = game::SoundManager::Instance->btnAudioSource;
  ASSERT_TRUE(clicks->clip() && clicks->isPlaying());
  EXPECT_EQ(clicks->clip()->name(), "sounds/Car_Horn2") << "and sounds at once";
  // Stopping the sound by hand makes the check after the release meaningful: if the source is
  // playing then, the release started it.
  clicks->stop();
  release("btnHorn");
  EXPECT_NE(car()->fontLight->activeSelf(), lights) << "letting go does nothing more";
  EXPECT_FALSE(clicks->isPlaying());
  ASSERT_EQ(rules()->currentCameraParentIndex, 0);
  tap("btnCamera");
  EXPECT_EQ(rules()->currentCameraParentIndex, 1);
  tap("btnPause");
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(hud()->Shown());
  EXPECT_TRUE(pause()->PageShown());
  EXPECT_EQ(game::GameYm::gameState, game::GameStateYm::PAUSE);
}

}  // namespace
}  // namespace screens_test
