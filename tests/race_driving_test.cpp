// The driving model on the headless loop: speed limits, gears, nitro and the sideways move.
#include "race_fixture.h"

namespace race_test {
namespace {

using engine::Input;
using engine::Key;

class DrivingTest : public RaceTest {};

TEST_F(DrivingTest, RollsAtTheFloorUntilTheRunStartsWhateverIsPressed) {
  startRace(false);
  input()->Accel(true);
  frame(30);
  EXPECT_FALSE(rules()->start);
  EXPECT_NEAR(car()->speed, 7.77778f, 1e-3) << "28 km/h during the start sequence";
  EXPECT_GT(car()->object().position().z, 0.0f);
}

TEST_F(DrivingTest, ThrottleClimbsToTopSpeedAndBrakeNeverGoesBelowTheFloor) {
  startRace();
  const float top = game::CarManager::Instance->currentCar->CurrentMaxSpeed();
  EXPECT_FLOAT_EQ(car()->MaxSpeed, top);
  input()->Accel(true);
  float before = car()->speed;
  seconds(1.0);
  // First gear pulls at 0.95 of the car's acceleration only after its first applied change;
  // until then the factor is the car's own.
  EXPECT_NEAR(car()->speed - before, car()->Acc, car()->Acc * 0.15f);
  seconds(60);
  EXPECT_NEAR(car()->CurrentSpeed, top, 0.01f) << "held exactly at the top speed";
  EXPECT_EQ(car()->m_GearNum, 5);
  EXPECT_NEAR(car()->acc, 0.2f * car()->Acc, 1e-4) << "fifth gear pulls at a fifth";

  input()->Accel(false);
  input()->Brake(true);
  seconds(30);
  EXPECT_NEAR(car()->speed, 7.77778f, 1e-3) << "full brake stops at 28 km/h";
  input()->Brake(false);
  seconds(1);
  EXPECT_NEAR(car()->speed, 7.77778f, 1e-3);
}

TEST_F(DrivingTest, CoastingLosesTwoMetresPerSecondEachSecond) {
  startRace();
  input()->Accel(true);
  seconds(8);
  input()->Accel(false);
  float v0 = car()->speed;
  seconds(2);
  EXPECT_NEAR(v0 - car()->speed, 4.0f, 0.1f);
}

TEST_F(DrivingTest, NitroAddsTenPerSecondAndLiftsTheCeilingOnlyWhileItBurns) {
  startRace();
  input()->Accel(true);
  seconds(60);
  const float top = car()->MaxSpeed;
  ASSERT_GT(car()->Fuel, 0.5f);
  game::GameViewPresenter::Instance->UseFull(true);
  EXPECT_FLOAT_EQ(car()->MaxSpeed, top + 20);
  EXPECT_TRUE(car()->flame == nullptr || car()->flame->activeSelf());
  float v0 = car()->speed;
  seconds(0.5);
  EXPECT_NEAR(car()->speed - v0, 5.0f, 0.25f) << "10 m/s each second, pedals or not";
  // Keep it burning: the tank empties (2 s of fuel a second) and the ceiling drops at once,
  // while the speed above it bleeds away over about two seconds instead of in one step.
  while (car()->useFull) frame();
  EXPECT_FLOAT_EQ(car()->MaxSpeed, top);
  EXPECT_GT(car()->CurrentSpeed, top + 15) << "no snap back";
  seconds(1);
  EXPECT_GT(car()->CurrentSpeed, top + 3);
  EXPECT_LT(car()->CurrentSpeed, top + 15);
  seconds(1.5);
  EXPECT_LE(car()->CurrentSpeed, top + 0.01f);  // the clamp uses 0.27778 for 1/3.6
  game::GameViewPresenter::Instance->UseFull(false);
  EXPECT_FLOAT_EQ(car()->MaxSpeed, top) << "releasing after the tank ran dry takes nothing more off";
}

TEST_F(DrivingTest, SidewaysMoveIsTheSameInEveryViewAndForwardDiffersInViewZero) {
  startRace();
  auto stepOnce = [&](int view) {
    rules()->currentCameraParentIndex = view;
    car()->speed = 20;
    Vec3 p0 = car()->object().position();
    world->clock().delta = 0.02f;
    car()->Move(0.5f, 0, 0);
    return car()->object().position() - p0;
  };
  Vec3 d0 = stepOnce(0);
  Vec3 d1 = stepOnce(1);
  EXPECT_NEAR(d0.x, d1.x, 1e-4);
  EXPECT_GT(d0.x, 0.0f) << "steering right moves right";
  EXPECT_NEAR(d0.z / d1.z, 1.3f * std::cos(0.5f * 0.27925268f), 1e-3);
}

TEST_F(DrivingTest, GearChangesBounceTheBodyAndSetTheReadout) {
  startRace();
  input()->Accel(true);
  int shifts = 0;
  int lastGear = car()->m_GearNum;
  for (int i = 0; i < 60 * 40; ++i) {
    frame();
    if (car()->m_GearNum != lastGear) {
      ++shifts;
      lastGear = car()->m_GearNum;
    }
  }
  EXPECT_EQ(car()->m_GearNum, 5);
  EXPECT_GE(shifts, 4);
  EXPECT_EQ(info()->txtCurrentGear->text(), "5");
  EXPECT_FALSE(car()->changeGear) << "every change ran through the hands and the bounce";
  EXPECT_NEAR(car()->Body->localPosition().y, 0, 1e-3) << "the bounce ends at rest";
}

TEST_F(DrivingTest, KeyboardDrivesWithArrowsPedalsAndTheOtherButtons) {
  startRace();
  Input::setKey(Key::W, true);
  seconds(3);
  EXPECT_GT(car()->CurrentSpeed, 60);
  Input::setKey(Key::W, false);
  Input::setKey(Key::Right, true);
  Vec3 p0 = car()->object().position();
  seconds(0.5);
  EXPECT_GT(car()->object().position().x, p0.x) << "steered right by the axis";
  Input::setKey(Key::Right, false);
  Input::setKey(Key::Space, true);
  frame();
  EXPECT_EQ(input()->HandBrake(), 1);
  EXPECT_TRUE(car()->rearLight->activeSelf());
  Input::setKey(Key::Space, false);
  frame();
  EXPECT_EQ(input()->HandBrake(), 0);
  Input::setKey(Key::C, true);
  frame();
  Input::setKey(Key::C, false);
  EXPECT_EQ(rules()->currentCameraParentIndex, 1) << "camera key: the next view";
  Input::setKey(Key::P, true);
  frame();
  Input::setKey(Key::P, false);
  EXPECT_FLOAT_EQ(engine::Time::scale(), 0.0f) << "pause key: the game freezes";
}

}  // namespace
}  // namespace race_test

namespace race_test {
namespace {

// Full lock at speed: a car's outside rear tyre smokes and marks the road; a motorcycle lays
// no rubber but leans hard into the turn, in the chase view as in its own.
TEST_F(DrivingTest, HardSteeringSkidsACarButAMotorcycleLeansIntoIt) {
  startRace();
  for (bool moto : {false, true}) {
    car()->isMoto = moto;
    for (int view : {0, 1}) {
      rules()->SetCameraParent(view);
      car()->Body->setRotation(engine::kIdentity);
      for (int i = 0; i < 20; ++i) {
        car()->speed = 30;
        world->clock().delta = 0.02f;
        car()->Move(1, 1, 0);
      }
      EXPECT_EQ(car()->rightSkid->skiding, !moto) << "moto " << moto << " view " << view;
      EXPECT_FALSE(car()->leftSkid->skiding);
      float roll = std::fabs(engine::deltaAngle(0, car()->Body->localEulerAngles().z));
      if (moto)
        EXPECT_GT(roll, 12) << "the bike leans, view " << view;
      else
        EXPECT_LT(roll, 5) << "a car's body barely rolls, view " << view;
      car()->Move(0, 0, 0);
    }
  }
}

}  // namespace
}  // namespace race_test

namespace race_test {
namespace {

// Keyboard steering at 128 km/h, as the axis and the driving model give it together: how far a
// key held for a while moves the car across the road (measured once the car runs straight
// again), and how long a deliberate lane change (a key held until the car is a lane over)
// takes from the press.
class KeyboardSteeringTest : public RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    startRace();
    car()->MaxSpeed = 128;
    input()->Accel(true);
    seconds(20);
    ASSERT_NEAR(car()->CurrentSpeed, 128, 0.01f);
  }
  // Leftmost lane, straight ahead, the keys let go and the axis back at rest.
  void fromLeftLane() {
    engine::Input::setKey(engine::Key::Right, false);
    seconds(1);
    Vec3 p = car()->object().position();
    car()->object().setPosition(Vec3(-5.25f, p.y, p.z));
    frame();
  }
  float sidewaysAfterHolding(double hold) {
    fromLeftLane();
    const float x0 = car()->object().position().x;
    engine::Input::setKey(engine::Key::Right, true);
    seconds(hold);
    engine::Input::setKey(engine::Key::Right, false);
    seconds(1.5);
    return car()->object().position().x - x0;
  }
  // A deliberate lane change: the shortest hold (in whole frames) that takes the car a lane
  // over once it runs straight again; the seconds from the press until it is nearly there.
  float laneChangeSeconds() {
    for (int holdFrames = 1; holdFrames < 120; ++holdFrames) {
      fromLeftLane();
      const float x0 = car()->object().position().x;
      engine::Input::setKey(engine::Key::Right, true);
      int nearlyAt = -1;
      for (int f = 0; f < 150; ++f) {
        if (f == holdFrames) engine::Input::setKey(engine::Key::Right, false);
        frame();
        if (nearlyAt < 0 && car()->object().position().x - x0 >= 3.4f) nearlyAt = f + 1;
      }
      engine::Input::setKey(engine::Key::Right, false);
      if (car()->object().position().x - x0 >= 3.5f) return static_cast<float>(nearlyAt) / 60;
    }
    return 1e9f;
  }
};

// A lane is 3.5 m. The axis that eased in at 3 a second and returned as slowly moved the car
// 0.36 m for a tap, 3.25 m for 0.3 s and 11.75 m (into the barrier) for 1 s, a lane change
// taking 0.53 s.
TEST_F(KeyboardSteeringTest, ATapNudgesAHoldChangesLanesWithoutThrowingTheCarAcrossTheRoad) {
  struct Case {
    double hold;
    float least, most;
  };
  for (Case c : {Case{0.1, 0.02f, 0.2f}, Case{0.3, 1.0f, 2.5f}, Case{0.5, 2.8f, 4.2f}, Case{1.0, 6.0f, 8.75f}}) {
    const float moved = sidewaysAfterHolding(c.hold);
    EXPECT_GE(moved, c.least) << "held " << c.hold << " s";
    EXPECT_LE(moved, c.most) << "held " << c.hold << " s";
  }
  EXPECT_LE(laneChangeSeconds(), 0.56f) << "a deliberate lane change is no slower";
}

}  // namespace
}  // namespace race_test
