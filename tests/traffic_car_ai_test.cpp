// Traffic cars on their own: lane keeping and speed, directions by mode and lane, the lights,
// and the sport car's look-ahead at its edges.
#include "game/content/traffic_templates.h"
#include "traffic_fixture.h"

namespace traffic_test {
namespace {

using game::Dir;
using game::ModeType;

class CarAITest : public TrafficTest {
 protected:
  float yawOf(const CarAI* ai) { return ai->object().eulerAngles().y; }
  float laneX(int i) { return kLanes[static_cast<size_t>(i)]; }
};

// ---------------------------------------------------------------- lane and speed

TEST_F(CarAITest, EveryKindKeepsItsLaneAtTwelveMetresASecond) {
  openLab();
  CarAI* normal = placeCar(AIType::NORMAL, Way::One, 0, -1);
  CarAI* longCar = placeCar(AIType::LONG, Way::Three, 0, -1);
  // An obstacle in its lane changes nothing for a car that does not look ahead.
  CarAI* blocked = placeCar(AIType::NORMAL, Way::Foure, 0, -1);
  blocker(laneX(3), 15);
  step(250);
  for (CarAI* ai : {normal, longCar, blocked}) {
    SCOPED_TRACE(static_cast<int>(ai->way));
    Vec3 p = ai->object().position();
    EXPECT_NEAR(p.x, laneX(static_cast<int>(ai->way)), 1e-4f);
    EXPECT_NEAR(p.z, 60.0f, 0.05f) << "5 s at 12 m/s";
    EXPECT_FLOAT_EQ(ai->speed, 12);
    EXPECT_FLOAT_EQ(ai->targetSpeed, 12);
    EXPECT_FALSE(ai->change || ai->TurnLeft || ai->TurnRight || ai->subSpeed);
    EXPECT_LT(engine::angle(ai->object().rotation(), engine::kIdentity), 0.01f);
    // 250 steps of 15 degrees leave the wheels 150 degrees round.
    EXPECT_NEAR(engine::angle(ai->fontwheel->localRotation(), engine::kIdentity), 150, 0.1f);
  }
}

TEST_F(CarAITest, ThreeSportCarsInTenCruiseFourToEightMetresASecondFaster) {
  openLab();
  CarAI* ai = placeCar(AIType::SPORT, Way::One, 0, -1);
  int fast = 0;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    ai->BeforeGetObject(Way::One, Vec3(0), engine::kIdentity);
    EXPECT_EQ(ai->speed, ai->targetSpeed);
    if (ai->targetSpeed == 12) continue;
    ++fast;
    EXPECT_GE(ai->targetSpeed, 16);
    EXPECT_LE(ai->targetSpeed, 20);
  }
  EXPECT_NEAR(static_cast<double>(fast) / n, 0.3, 0.04);
}

// ---------------------------------------------------------------- directions

TEST_F(CarAITest, TwoWayMapsSendTheLeftLanesTowardThePlayer) {
  struct Case {
    ModeType mode;
    int lane;
    float heading;
    Dir dir;
  };
  const Case cases[] = {
      {ModeType::One, 0, 0, Dir::ZHENG},   {ModeType::One, 3, 0, Dir::ZHENG},
      {ModeType::Timer, 1, 0, Dir::ZHENG}, {ModeType::Two, 0, 180, Dir::FAN},
      {ModeType::Two, 1, 180, Dir::FAN},   {ModeType::Two, 2, 0, Dir::ZHENG},
      {ModeType::Two, 3, 0, Dir::ZHENG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " lane " + std::to_string(c.lane));
    mode = c.mode;
    openLab();
    CarAI* ai = placeCar(AIType::SPORT, static_cast<Way>(c.lane), 100);
    EXPECT_EQ(ai->dir, c.dir);
    EXPECT_FLOAT_EQ(ai->getCarInitAngle, c.heading);
    EXPECT_NEAR(yawOf(ai), c.heading, 0.01f);
    bool twoWay = c.mode == ModeType::Two;
    EXPECT_EQ(ai->change, twoWay) << "no lane changes on a two-way map";
    step(100);
    Vec3 p = ai->object().position();
    EXPECT_NEAR(p.z, c.heading == 0 ? 124.0f : 76.0f, 0.05f) << "2 s at 12 m/s, with or against the player";
    EXPECT_NEAR(p.x, laneX(c.lane), 1e-4f);
    EXPECT_EQ(ai->speed > 0, true);
    EXPECT_EQ(ai->velocity().z > 0, c.heading == 0);
  }
}

TEST_F(CarAITest, OnATwoWayMapACarCannotDriftOutOfItsLane) {
  mode = ModeType::Two;
  openLab();
  CarAI* oncoming = placeCar(AIType::NORMAL, Way::One, 200);
  CarAI* with = placeCar(AIType::NORMAL, Way::Three, 200);
  step();
  // Knocked askew, each turns back to its heading; meanwhile it still moves only along the road.
  oncoming->object().setEulerAngles(Vec3(0, 150, 0));
  with->object().setEulerAngles(Vec3(0, 30, 0));
  step(100);
  EXPECT_FLOAT_EQ(oncoming->object().position().x, laneX(0));
  EXPECT_FLOAT_EQ(with->object().position().x, laneX(2));
  EXPECT_NEAR(yawOf(oncoming), 180, 0.5f);
  EXPECT_NEAR(yawOf(with), 0, 0.5f);

  // The same knock on a one-way map moves the car across before it straightens up.
  mode = ModeType::One;
  openLab();
  CarAI* free = placeCar(AIType::NORMAL, Way::Three, 200);
  step();
  free->object().setEulerAngles(Vec3(0, 30, 0));
  step(100);
  EXPECT_GT(free->object().position().x, laneX(2) + 1);
}

// ---------------------------------------------------------------- lights

TEST_F(CarAITest, GlowsStartShownOnlyOnMapsThatWantTheLights) {
  spawnPoints = false;
  startRace(false);
  for (bool lit : {true, false, true}) {
    SCOPED_TRACE(lit);
    game::GamePlay::Instance->openAiCarLight = lit;
    CarAI* ai = placeCar(AIType::NORMAL, Way::Foure, 300);
    EXPECT_EQ(ai->stop->activeSelf(), lit);
    EXPECT_EQ(ai->turnleft->activeSelf(), lit);
    EXPECT_EQ(ai->turnright->activeSelf(), lit);
    // A new life of a car that was lit before follows this map, not the old life.
    ai->BeforeGetObject(Way::Foure, Vec3(0, 0, 300), engine::kIdentity);
    EXPECT_EQ(ai->stop->activeSelf(), lit);
  }
}

TEST_F(CarAITest, TheGamesTrafficTemplatesDriveWithEveryPart) {
  spawnPoints = false;
  startRace(false);
  game::GamePlay::Instance->openAiCarLight = true;
  auto templates = game::content::trafficTemplates();
  ASSERT_FALSE(templates.empty());
  bool sport = false;
  float z = 300;
  for (const auto& t : templates) {
    SCOPED_TRACE(t.name);
    Object* o = world->instantiate(t);
    auto* ai = o->get<CarAI>();
    ASSERT_NE(ai, nullptr);
    for (Object* part : {ai->RayPoint, ai->stop, ai->turnleft, ai->turnright, ai->fontwheel, ai->backwheel})
      EXPECT_NE(part, nullptr);
    ai->BeforeGetObject(Way::One, Vec3(0, 0, z), engine::kIdentity);
    z += 40;
    EXPECT_TRUE(ai->stop->activeSelf() && ai->turnleft->activeSelf() && ai->turnright->activeSelf());
    // Its rays start at its nose and see past its own body, both ways.
    EXPECT_FALSE(ai->Blocked(ai->RayOrigin(), ai->forward, 20));
    EXPECT_FALSE(ai->Blocked(ai->RayOrigin(), ai->back, 20));
    sport |= ai->aiType == AIType::SPORT;
  }
  EXPECT_TRUE(sport) << "some traffic looks ahead";
}

// ---------------------------------------------------------------- the sport car's look-ahead

class LookAheadTest : public CarAITest {
 protected:
  // A sport car at 12 m/s and a car 12.5 m beyond its nose in the same lane, at the same speed.
  CarAI* blockedSportCar(int lane) {
    openLab();
    CarAI* ai = placeCar(AIType::SPORT, static_cast<Way>(lane), 0);
    placeCar(AIType::NORMAL, static_cast<Way>(lane), 17);
    return ai;
  }
  // Cars beside it, in neighbour lanes (level with its nose, where the sideways rays run).
  void beside(int lane, float z = 1) { placeCar(AIType::NORMAL, static_cast<Way>(lane), z); }
  // Steps until the first look-ahead (just over 1 s) has run.
  void toFirstLookAhead() { step(51); }
};

TEST_F(LookAheadTest, AtTheRightEdgeTheChangeIsRefusedAndTheSpeedHoldsForTheRestOfItsLife) {
  CarAI* ai = blockedSportCar(3);
  ai->obstacleLayers = 1u << kTrafficLayer;  // the barrier is no obstacle: nothing within 4 m right
  toFirstLookAhead();
  EXPECT_TRUE(ai->change);
  EXPECT_FALSE(ai->TurnRight) << "lane 3 has no lane to its right";
  EXPECT_FALSE(ai->TurnLeft);
  EXPECT_TRUE(ai->addSpeed && ai->subSpeed) << "braking and speeding up cancel out";
  step(200);
  EXPECT_NEAR(ai->targetSpeed, 12, 1e-3f);
  EXPECT_TRUE(ai->stop->activeSelf()) << "the brake light ends each step shown";
  EXPECT_FLOAT_EQ(ai->object().position().x, laneX(3));
  EXPECT_EQ(ai->t, 0) << "no look-ahead runs again in this life";
  // The next life looks ahead again.
  ai->BeforeGetObject(Way::Foure, Vec3(0, 0, 500), engine::kIdentity);
  EXPECT_FALSE(ai->change);
}

TEST_F(LookAheadTest, AtTheRightEdgeTheBarrierSendsItLeftInstead) {
  CarAI* ai = blockedSportCar(3);  // every layer: the barrier 2.15 m to the right blocks
  toFirstLookAhead();
  EXPECT_TRUE(ai->TurnLeft);
  EXPECT_FLOAT_EQ(ai->targetX, laneX(2));
  EXPECT_EQ(ai->targetWay, Way::Three);
}

TEST_F(LookAheadTest, FreeOnTheRightItMovesOverFlashingTheRightIndicator) {
  CarAI* ai = blockedSportCar(1);
  toFirstLookAhead();
  ASSERT_TRUE(ai->TurnRight);
  EXPECT_TRUE(ai->change);
  EXPECT_FLOAT_EQ(ai->targetX, laneX(2));
  EXPECT_EQ(ai->targetWay, Way::Three);
  // Moving over: the indicator shows for one step at a time, 0.1 to 0.12 s apart.
  std::vector<int> flashes;
  float lastX = ai->object().position().x;
  int s = 0;
  for (; s < 600 && ai->TurnRight; ++s) {
    step();
    if (ai->turnright->activeSelf()) flashes.push_back(s);
    EXPECT_FALSE(ai->turnleft->activeSelf());
    float x = ai->object().position().x;
    EXPECT_GE(x, lastX - 1e-4f) << "only ever rightward";
    lastX = x;
    EXPECT_NEAR(ai->targetSpeed, 12, 1e-3f) << "the target speed holds while it moves over";
  }
  ASSERT_FALSE(ai->TurnRight) << "arrived";
  ASSERT_GE(flashes.size(), 5u);
  for (size_t i = 1; i < flashes.size(); ++i) {
    int gap = flashes[i] - flashes[i - 1];
    EXPECT_TRUE(gap == 5 || gap == 6) << gap;
  }
  EXPECT_FALSE(ai->change) << "within 0.5 m of the lane: cruising again";
  EXPECT_FALSE(ai->turnright->activeSelf());
  EXPECT_LE(std::fabs(ai->object().position().x - laneX(2)), 0.5f);
  step(150);
  EXPECT_NEAR(ai->object().position().x, laneX(2), 0.6f) << "settles in its new lane";
  EXPECT_NEAR(engine::angle(ai->object().rotation(), engine::kIdentity), 0, 0.5f);
  EXPECT_GT(ai->t, 0) << "looking ahead again";
}

TEST_F(LookAheadTest, ACarJustPastItsLanesCentreMovesOnFromThatLane) {
  // Placed in lane 1, it has moved over into lane 2 and drifted just past its centre; blocked
  // again, it moves on to lane 3, and stays on the road.
  openLab();
  CarAI* ai = placeCar(AIType::SPORT, Way::Two, 0);
  ai->object().setPosition(Vec3(laneX(2) + 0.6f, 0, 0));
  blocker(laneX(2) + 0.6f, 17);
  toFirstLookAhead();
  ASSERT_TRUE(ai->TurnRight);
  EXPECT_FLOAT_EQ(ai->targetX, laneX(3));
  step(300);
  EXPECT_FALSE(ai->TurnRight) << "arrived";
  EXPECT_NEAR(ai->object().position().x, laneX(3), 0.6f) << "in lane 3, off no edge";
}

// A car that has changed lanes is still "placed" in its first lane; blocked again, it judges
// from the lane it is in now. Otherwise it moves over into the lane it is already in (and
// brakes behind the car ahead for nothing), or two lanes across, into a car it never looked at.
TEST_F(LookAheadTest, AfterALaneChangeItJudgesFromTheLaneItIsIn) {
  struct Case {
    const char* what;
    int placed, now;  // the lane it was placed in, the lane it has moved into
    int beyond;       // a car level with it there, past the lane it may move to (-1: none)
    int to;           // the lane it moves to
  };
  const Case cases[] = {
      {"moved right, free on the right again", 1, 2, -1, 3},
      {"moved right to the edge, the barrier on its right", 2, 3, 1, 2},
      {"moved left, free on the right", 2, 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLab();
    CarAI* ai = placeCar(AIType::SPORT, static_cast<Way>(c.placed), 0);
    ai->object().setPosition(Vec3(laneX(c.now), 0, 0));
    placeCar(AIType::NORMAL, static_cast<Way>(c.now), 17);
    CarAI* other = c.beyond >= 0 ? placeCar(AIType::NORMAL, static_cast<Way>(c.beyond), 0) : nullptr;
    toFirstLookAhead();
    EXPECT_TRUE(ai->TurnRight || ai->TurnLeft) << "it moves over";
    EXPECT_EQ(ai->TurnRight, c.to > c.now);
    EXPECT_EQ(static_cast<int>(ai->targetWay), c.to);
    EXPECT_FLOAT_EQ(ai->targetX, laneX(c.to));
    float nearest = 1e9f;
    for (int s = 0; s < 400; ++s) {
      step();
      if (other) nearest = std::min(nearest, std::fabs(ai->object().position().x - other->object().position().x));
    }
    EXPECT_FALSE(ai->TurnRight || ai->TurnLeft) << "arrived";
    EXPECT_NEAR(ai->object().position().x, laneX(c.to), 0.6f);
    if (other) {
      EXPECT_GT(nearest, 2.5f) << "into the car beside it";
    }
  }
}

TEST_F(LookAheadTest, BlockedOnTheRightButFreeOnTheLeftItMovesLeftFlashingSlowly) {
  CarAI* ai = blockedSportCar(1);
  beside(2);
  toFirstLookAhead();
  ASSERT_TRUE(ai->TurnLeft);
  EXPECT_FLOAT_EQ(ai->targetX, laneX(0));
  std::vector<int> flashes;
  for (int s = 0; s < 800 && ai->TurnLeft; ++s) {
    step();
    if (ai->turnleft->activeSelf()) flashes.push_back(s);
    EXPECT_FALSE(ai->turnright->activeSelf());
  }
  EXPECT_FALSE(ai->TurnLeft);
  EXPECT_LE(std::fabs(ai->object().position().x - laneX(0)), 0.5f);
  ASSERT_GE(flashes.size(), 2u);
  for (size_t i = 1; i < flashes.size(); ++i) {
    int gap = flashes[i] - flashes[i - 1];
    EXPECT_TRUE(gap == 25 || gap == 26) << gap;
  }
}

TEST_F(LookAheadTest, BlockedOnBothSidesItBrakesInItsLane) {
  CarAI* ai = blockedSportCar(1);
  beside(0);
  beside(2);
  toFirstLookAhead();
  EXPECT_FALSE(ai->change || ai->TurnLeft || ai->TurnRight);
  EXPECT_TRUE(ai->subSpeed);
  EXPECT_FALSE(ai->addSpeed);
  step();
  EXPECT_TRUE(ai->stop->activeSelf()) << "brake light";
  step(75);
  EXPECT_FLOAT_EQ(ai->targetSpeed, 9) << "braking stops at 9 m/s";
  EXPECT_FALSE(ai->subSpeed);
  EXPECT_LT(ai->speed, 10.5f);
  EXPECT_FLOAT_EQ(ai->object().position().x, laneX(1));
}

TEST_F(LookAheadTest, FreeBesideButBlockedOnTheRightDiagonalItBrakes) {
  CarAI* ai = blockedSportCar(1);
  // In the right lane 8 m beyond the nose: clear of the sideways ray, across the diagonal.
  beside(2, 2.25f + 8);
  toFirstLookAhead();
  EXPECT_FALSE(ai->change || ai->TurnLeft || ai->TurnRight);
  EXPECT_TRUE(ai->subSpeed);
}

TEST_F(LookAheadTest, SomeoneCloseBehindStopsTheBraking) {
  CarAI* ai = blockedSportCar(1);
  beside(0);
  beside(2);
  placeCar(AIType::NORMAL, Way::Two, -10);  // its nose 5.8 m behind this car's tail
  toFirstLookAhead();
  EXPECT_FALSE(ai->subSpeed) << "never brake with someone close behind";
  EXPECT_FALSE(ai->addSpeed) << "and no hurry while not moving over";
  step(50);
  EXPECT_FLOAT_EQ(ai->targetSpeed, 12);
}

TEST_F(LookAheadTest, AClearRoadChangesNothing) {
  openLab();
  CarAI* ai = placeCar(AIType::SPORT, Way::Two, 0);
  step(260);  // five look-aheads
  EXPECT_FALSE(ai->change || ai->subSpeed || ai->addSpeed);
  EXPECT_FLOAT_EQ(ai->targetSpeed, 12);
  EXPECT_FLOAT_EQ(ai->object().position().x, laneX(1));
}

// ---------------------------------------------------------------- making way for a siren

// A car asked to make way (the police car coming up behind it) moves over to a free neighbour
// lane, the right one first, flashing that side's indicator; a car level with it, or one ahead
// across the diagonal, takes a side. It works from the lane it is in.
TEST_F(CarAITest, AskedToMakeWayItMovesToAFreeNeighbourLaneRightFirst) {
  struct Car {
    int lane;
    float dz;  // ahead of the asked car's middle
  };
  struct Case {
    const char* what;
    int lane;  // the lane it is in
    std::vector<Car> others;
    int to;                // the lane it moves to; -1: it stays
    int placedIn = -1;     // the lane it was placed in, when it has moved over since
    bool barriers = true;  // false: its rays see the traffic alone, not the barriers
  };
  const Case cases[] = {
      {"free on both sides", 1, {}, 2},
      {"a car level with its middle on the right", 1, {{2, 0}}, 0},
      {"a car level with its nose on the right", 1, {{2, 2.25f}}, 0},
      {"a car ahead across the right diagonal", 1, {{2, 10.25f}}, 0},
      {"the right taken and a car ahead across the left diagonal", 1, {{2, 0}, {0, 10.25f}}, -1},
      {"both sides taken", 2, {{1, 0}, {3, 0}}, -1},
      {"in the right lane", 3, {}, 2},
      {"in the right lane, the left taken", 3, {{2, 0}}, -1},
      {"in the right lane, blind to the barrier", 3, {}, 2, -1, false},
      {"in the left lane", 0, {}, 1},
      {"in the left lane, the right taken", 0, {{1, 0}}, -1},
      {"in the left lane, the right taken, blind to the barrier", 0, {{1, 0}}, -1, -1, false},
      {"moved over into the next lane since", 2, {}, 3, 1},
      {"moved over to the edge since", 3, {}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLab();
    const int placed = c.placedIn >= 0 ? c.placedIn : c.lane;
    CarAI* ai = placeCar(AIType::NORMAL, static_cast<Way>(placed), 100);
    ai->object().setPosition(Vec3(laneX(c.lane), 0, 100));
    if (!c.barriers) ai->obstacleLayers = 1u << kTrafficLayer;
    for (const Car& o : c.others) placeCar(AIType::NORMAL, static_cast<Way>(o.lane), 100 + o.dz);
    step();
    const bool moves = c.to >= 0;
    ASSERT_EQ(ai->MakeWay(), moves);
    EXPECT_EQ(ai->TurnRight, moves && c.to > c.lane);
    EXPECT_EQ(ai->TurnLeft, moves && c.to < c.lane);
    EXPECT_EQ(ai->change, moves);
    if (!moves) {
      step(100);
      EXPECT_FLOAT_EQ(ai->object().position().x, laneX(c.lane)) << "it keeps its lane";
      continue;
    }
    EXPECT_EQ(static_cast<int>(ai->targetWay), c.to);
    EXPECT_FLOAT_EQ(ai->targetX, laneX(c.to));
    Object* indicator = c.to > c.lane ? ai->turnright : ai->turnleft;
    Object* other = c.to > c.lane ? ai->turnleft : ai->turnright;
    bool flashed = false;
    for (int s = 0; s < 600 && (ai->TurnRight || ai->TurnLeft); ++s) {
      step();
      flashed |= indicator->activeSelf();
      EXPECT_FALSE(other->activeSelf());
    }
    EXPECT_FALSE(ai->TurnRight || ai->TurnLeft) << "arrived";
    EXPECT_TRUE(flashed) << "the indicator flashes while it moves over";
    EXPECT_LE(std::fabs(ai->object().position().x - laneX(c.to)), 0.5f);
    EXPECT_EQ(ai->CurrentLane(), c.to);
    EXPECT_EQ(ai->way, static_cast<Way>(placed)) << "still placed in its first lane";
  }
}

// A car that cannot leave its lane says so and carries on as it was: the two-way road's cars
// keep their lanes, a car driving against the player never crosses in front of it, and one
// already moving over keeps to the lane it chose.
TEST_F(CarAITest, ACarThatMayNotChangeLanesDoesNotMakeWay) {
  struct Case {
    const char* what;
    ModeType mode;
    int lane;
    bool against;     // driving toward the player on a one-way road (a template's own direction)
    bool movingOver;  // asked once already
  };
  const Case cases[] = {
      {"on a two-way road, with the player", ModeType::Two, 2, false, false},
      {"on a two-way road, toward the player", ModeType::Two, 1, false, false},
      {"toward the player on a one-way road", ModeType::One, 1, true, false},
      {"already moving over", ModeType::One, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mode = c.mode;
    openLab();
    Object* o = world->instantiate(trafficCar(AIType::NORMAL, "car"));
    auto* ai = o->get<CarAI>();
    if (c.against) ai->dir = Dir::FAN;
    ai->BeforeGetObject(static_cast<Way>(c.lane), Vec3(0, 0, 100), engine::kIdentity);
    step();
    if (c.movingOver) {
      ASSERT_TRUE(ai->MakeWay());
    }
    const bool right = ai->TurnRight, left = ai->TurnLeft;
    const Way target = ai->targetWay;
    EXPECT_FALSE(ai->MakeWay());
    EXPECT_EQ(ai->TurnRight, right);
    EXPECT_EQ(ai->TurnLeft, left);
    EXPECT_EQ(ai->targetWay, target);
    if (!c.movingOver) {
      step(100);
      EXPECT_FLOAT_EQ(ai->object().position().x, laneX(c.lane)) << "it keeps its lane";
    }
  }
  mode = ModeType::One;
}

}  // namespace
}  // namespace traffic_test
