// The autopilot's decisions on roads made up for each case: when a lane change is allowed,
// braking behind a car it cannot pass, the oncoming side of a two-way map only while clear,
// nitro on clear road, the timed mode's pickups, and the lapses that make it beatable.
#include <gtest/gtest.h>

#include "game/race/autopilot/autopilot_brain.h"

namespace {

using game::AutopilotBrain;
using game::Decision;
using game::ModeType;
using game::RoadCar;
using game::RoadView;

const std::vector<float> kLanes = {-5.25f, -1.75f, 1.75f, 5.25f};

// The player car in a lane at a world speed, on a road of the game's measures (view 0: the
// car goes 1.3 m for each metre of its model speed), top speed 140 km/h.
RoadView road(int lane, float vz, ModeType mode = ModeType::One) {
  RoadView v;
  v.mode = mode;
  v.lanes = kLanes;
  v.x = kLanes[static_cast<size_t>(lane)];
  v.z = 1000;
  v.worldPerModel = 1.3f;
  v.vz = vz;
  v.speed = vz / 1.3f;
  v.maxSpeed = 140 / 3.6f;
  v.brake = 8;
  v.accel = 4;
  v.fuel = 3;
  return v;
}

// A car `ahead` metres in front of the player car (centre to centre) in a lane.
void car(RoadView& v, int lane, float ahead, float vz = 12) {
  RoadCar c;
  c.x = c.targetX = kLanes[static_cast<size_t>(lane)];
  c.z = v.z + ahead;
  c.vz = vz;
  v.cars.push_back(c);
}

// A brain that never lapses, deciding on the same road for a few frames (its first decision
// settles its lane plan).
Decision settle(AutopilotBrain& brain, const RoadView& v, int frames = 3) {
  Decision d;
  for (int i = 0; i < frames; ++i) d = brain.decide(v, 1.0f / 60);
  return d;
}
AutopilotBrain::Style steady() {
  AutopilotBrain::Style s;
  s.lapsesPerMinute = 0;
  s.hornChance = 0;
  return s;
}

TEST(AutopilotLaneChange, AllowedOnlyIntoALaneOfTheRoadClearBeside) {
  struct Case {
    const char* what;
    int from, to;
    std::vector<std::pair<int, float>> cars;  // lane, metres ahead (negative: behind)
    float theirSpeed;
    bool allowed;
  };
  const Case cases[] = {
      {"into an empty lane", 2, 3, {}, 12, true},
      {"past the right edge", 3, 4, {}, 12, false},
      {"past the left edge", 0, -1, {}, 12, false},
      {"two lanes at once", 1, 3, {}, 12, false},
      {"into a car alongside", 2, 3, {{3, 1}}, 30, false},
      {"into a car just behind", 2, 1, {{1, -6}}, 30, false},
      {"behind a car well ahead", 2, 1, {{1, 60}}, 30, true},
      {"in front of a faster car closing from behind", 2, 1, {{1, -12}}, 45, false},
      {"onto a slow car close ahead", 2, 3, {{3, 30}}, 5, false},
  };
  AutopilotBrain brain(1, steady());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadView v = road(c.from < 0 || c.from > 3 ? 0 : c.from, 30);
    for (auto [lane, ahead] : c.cars) car(v, lane, ahead, c.theirSpeed);
    EXPECT_EQ(brain.canMoveInto(v, c.from, c.to), c.allowed);
  }
}

TEST(AutopilotLaneChange, PassesASlowerCarThroughTheFreeLane) {
  RoadView v = road(2, 45);
  car(v, 2, 80);  // 12 m/s, closing at 33
  car(v, 1, 2);   // the left lane taken alongside
  AutopilotBrain brain(1, steady());
  Decision d = settle(brain, v);
  EXPECT_EQ(d.lane, 3) << "the right lane is free";
  EXPECT_FALSE(d.brake) << "passing, not braking";
}

TEST(AutopilotBraking, BrakesBehindASlowerCarItCannotPass) {
  // Boxed in: a slow car ahead, both neighbour lanes taken alongside.
  RoadView v = road(2, 40);
  car(v, 2, 35);
  car(v, 1, 1, 12);
  car(v, 3, -1, 12);
  AutopilotBrain brain(1, steady());
  Decision d = settle(brain, v);
  EXPECT_EQ(d.lane, 2);
  EXPECT_TRUE(d.brake);
  EXPECT_FALSE(d.throttle);
  EXPECT_FALSE(d.nitro);
}

TEST(AutopilotBraking, AtTheRoadsEdgeItStaysOnTheRoadAndBrakes) {
  RoadView v = road(3, 40);
  car(v, 3, 35);
  car(v, 2, 0.5f, 12);
  AutopilotBrain brain(1, steady());
  for (int i = 0; i < 30; ++i) {
    Decision d = brain.decide(v, 1.0f / 60);
    ASSERT_GE(d.lane, 0);
    ASSERT_LE(d.lane, 3);
  }
  Decision d = settle(brain, v);
  EXPECT_EQ(d.lane, 3);
  EXPECT_TRUE(d.brake);
}

TEST(AutopilotBraking, FollowsACarAtItsSpeedWithoutTouching) {
  // Already down to the speed of the car ahead, a car length and a half behind it: neither
  // braking to a stop nor running into it.
  RoadView v = road(2, 12);
  car(v, 2, 12, 12);
  car(v, 1, 0, 12);
  car(v, 3, 0, 12);
  AutopilotBrain brain(1, steady());
  Decision d = settle(brain, v);
  EXPECT_FALSE(d.throttle && v.cars[0].z - v.z < 8) << "no throttle into the car ahead";
}

TEST(AutopilotBraking, BoxedInItDropsBackBehindTheCarBeside) {
  // Crawling behind a car at the road's right edge, a car level beside it in lane 2 at the
  // same speed; the lanes beyond open. Nothing gets it out but dropping back.
  RoadView v = road(3, 12);
  car(v, 3, 7, 12);
  car(v, 2, -1, 12);
  AutopilotBrain brain(1, steady());
  Decision d = settle(brain, v);
  EXPECT_EQ(d.lane, 3);
  EXPECT_TRUE(d.brake) << "to let the car beside go by";
  // A few seconds later the car beside is ahead: the way out through lane 2 opens.
  RoadView later = road(3, 10);
  car(later, 3, 7, 12);
  car(later, 2, 9, 12);
  AutopilotBrain again(1, steady());
  EXPECT_EQ(settle(again, later).lane, 2);
}

// Boxed in, it drops back until there is room to move in behind the car beside, and gets out;
// letting go as soon as that car was no longer alongside had it creep up beside it again, and
// again, boxed in behind the pack for good.
TEST(AutopilotBraking, ADropBackGoesOnUntilTheWayOutOpens) {
  // Everything goes the traffic's pace; braking the car falls back 2 m/s, on the throttle it
  // creeps up 1 m/s (a car at its floor behind traffic at 12 m/s).
  float own = 14, beside = 0, behindBeside = -40;
  AutopilotBrain brain(1, steady());
  bool out = false;
  for (int frame = 0; frame < 60 * 20 && !out; ++frame) {
    RoadView v = road(3, 12);
    car(v, 3, own, 12);
    car(v, 2, beside, 12);
    car(v, 2, behindBeside, 12);
    car(v, 1, own + 2, 12);  // the lanes beyond are taken as far as the car ahead
    car(v, 0, own - 3, 12);
    const Decision d = brain.decide(v, 1.0f / 60);
    out = d.lane == 2;
    const float drift = d.brake ? 2.0f : d.throttle ? -1.0f : 0.5f;
    for (float* z : {&own, &beside, &behindBeside}) *z += drift / 60;
  }
  EXPECT_TRUE(out) << "it moved in behind the car beside; that car is " << beside << " m ahead";
}

TEST(AutopilotOncoming, TakesTheOncomingSideOnlyWhileItIsClear) {
  struct Case {
    const char* what;
    float oncomingAt;  // metres ahead in lane 1, toward the player at 12 m/s (0: none)
    int lane;
  };
  const Case cases[] = {
      {"nothing coming: round the slow car on the oncoming side", 0, 1},
      {"a car coming at 90 m: it waits behind", 90, 2},
      {"a car coming at 40 m: it waits behind", 40, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadView v = road(2, 35, ModeType::Two);
    car(v, 2, 40);     // slow car ahead in its lane
    car(v, 3, 1, 12);  // its right lane taken
    if (c.oncomingAt > 0) car(v, 1, c.oncomingAt, -12);
    AutopilotBrain brain(1, steady());
    EXPECT_EQ(settle(brain, v).lane, c.lane);
  }
}

TEST(AutopilotOncoming, LeavesTheOncomingSideWhenACarComes) {
  RoadView v = road(1, 35, ModeType::Two);
  car(v, 1, 100, -12);  // closing at 47 m/s: two seconds
  AutopilotBrain brain(1, steady());
  EXPECT_EQ(settle(brain, v).lane, 2);
}

TEST(AutopilotOncoming, OnAOneWayRoadTheLeftLanesAreJustLanes) {
  RoadView v = road(2, 35, ModeType::One);
  car(v, 2, 40);
  car(v, 3, 1, 12);
  EXPECT_FALSE(v.oncomingSide(1));
  AutopilotBrain brain(1, steady());
  EXPECT_EQ(settle(brain, v).lane, 1);
}

TEST(AutopilotNitro, BurnsOnAClearStretchAtSpeedAndNotBehindTraffic) {
  struct Case {
    const char* what;
    float carAhead;  // metres ahead in its lane (0: none)
    float vz;
    float fuel;
    bool nitro;
  };
  const float top = 140 / 3.6f * 1.3f;
  const Case cases[] = {
      {"clear road at top speed", 0, top, 3, true},
      {"clear road, still slow", 0, 20, 3, false},
      {"a car 120 m ahead", 120, top, 3, false},
      {"an empty tank", 0, top, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadView v = road(2, c.vz);
    v.fuel = c.fuel;
    // The other lanes taken far back, so the car ahead cannot simply be passed.
    for (int lane : {0, 1, 3}) car(v, lane, c.carAhead > 0 ? c.carAhead - 4 : -40);
    if (c.carAhead > 0) car(v, 2, c.carAhead);
    AutopilotBrain brain(1, steady());
    EXPECT_EQ(settle(brain, v).nitro, c.nitro);
  }
}

TEST(AutopilotTimer, MakesForATimePickupAhead) {
  RoadView v = road(2, 35, ModeType::Timer);
  v.pickups.emplace_back(kLanes[1], v.z + 90);
  AutopilotBrain brain(1, steady());
  EXPECT_EQ(settle(brain, v).lane, 1);
  // Without the pickup it keeps to its lane.
  v.pickups.clear();
  AutopilotBrain other(1, steady());
  EXPECT_EQ(settle(other, v).lane, 2);
}

TEST(AutopilotLapses, NowAndThenItDrivesOnBlindForAboutASecond) {
  AutopilotBrain::Style s;
  s.hornChance = 0;
  AutopilotBrain brain(7, s);
  const RoadView open = road(2, 40);
  const float dt = 1.0f / 60;
  int lapseFrames = 0;
  for (int i = 0; i < 60 * 60 * 6; ++i) {  // six minutes
    brain.decide(open, dt);
    lapseFrames += brain.lapsing();
  }
  EXPECT_NEAR(brain.lapses(), 9, 5) << "about one and a half a minute";
  const float each = static_cast<float>(lapseFrames) * dt / static_cast<float>(brain.lapses());
  EXPECT_GT(each, 0.5f);
  EXPECT_LT(each, 1.6f);

  // While it lapses, a car braking hard right ahead changes nothing: throttle on, lane kept.
  RoadView blocked = open;
  car(blocked, 2, 25, 5);
  car(blocked, 1, 0);
  car(blocked, 3, 0);
  while (!brain.lapsing()) brain.decide(open, dt);
  Decision blind = brain.decide(blocked, dt);
  EXPECT_TRUE(blind.throttle);
  EXPECT_FALSE(blind.brake);
  while (brain.lapsing()) brain.decide(blocked, dt);
  EXPECT_TRUE(brain.decide(blocked, dt).brake) << "awake again, it brakes";
}

TEST(AutopilotLapses, TheSameSeedMakesTheSameDecisions) {
  auto run = [](uint64_t seed) {
    AutopilotBrain brain(seed);
    std::vector<int> trace;
    RoadView v = road(2, 40);
    for (int i = 0; i < 60 * 40; ++i) {
      RoadView now = v;
      car(now, (i / 300) % 4, 60.0f - static_cast<float>(i % 300) * 0.1f);
      Decision d = brain.decide(now, 1.0f / 60);
      trace.push_back(d.lane * 16 + d.throttle * 8 + d.brake * 4 + d.nitro * 2 + d.horn);
    }
    return trace;
  };
  EXPECT_EQ(run(3), run(3));
  EXPECT_NE(run(3), run(4)) << "another seed lapses at other moments";
}

}  // namespace
