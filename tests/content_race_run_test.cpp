// Headless races on every map, booted as the app boots: the opening flight and countdown
// lead into the run, and the road loop keeps road under and ahead of the car as it drives.
#include <cmath>
#include <map>
#include <set>

#include "content_fixture.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "game/content/road_layout.h"
#include "game/profile/set_manager.h"
#include "game/traffic/car_ai.h"
#include "game/traffic/pool_w.h"
#include "game/traffic/road_setting.h"
#include "game/traffic/spawn_parent.h"

namespace content_test {
namespace {

struct RunCase {
  int map;
  game::ModeType mode;
  int car;
};

class RaceOnEveryMap : public ContentTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  // How far the visible road reaches ahead of z (0 when the road under z is missing).
  static float roadAhead(float z) {
    float reach = z;
    bool extended = true;
    while (extended) {
      extended = false;
      for (Object* seg : game::RoadSetting::Instance->roads) {
        if (!seg->activeInHierarchy()) continue;
        float z0 = seg->position().z, z1 = z0 + game::content::kSegmentLength;
        if (z0 <= reach + 1e-3f && z1 > reach + 1e-3f) {
          reach = z1;
          extended = true;
        }
      }
    }
    return reach - z;
  }
};

TEST_P(RaceOnEveryMap, TheRoadStaysUnderAndAheadOfTheCarWhileItDrives) {
  const RunCase c = GetParam();
  game::GameMgr::Instance->aiNum = 0;  // an empty road: nothing to crash into
  race(c.map, c.mode, c.car);
  ASSERT_TRUE(untilStarted()) << "the opening flight and the countdown end";
  game::InputSystem::Instance->Accel(true);
  const float startZ = car()->object().position().z;
  float leastAhead = 1e9f;
  for (int i = 0; i < 60 * 12; ++i) {
    world->frame(1.0 / 60);
    float z = car()->object().position().z;
    float ahead = roadAhead(z);
    ASSERT_GT(ahead, 0) << "no road under the car at z " << z;
    leastAhead = std::min(leastAhead, ahead);
  }
  const float driven = car()->object().position().z - startZ;
  EXPECT_GT(driven, 300) << "twelve seconds of throttle";
  int leapt = 0;
  for (Object* seg : game::RoadSetting::Instance->roads) leapt += seg->localPosition().z >= game::content::kLoopLength - 1e-3f;
  EXPECT_GT(leapt, 3) << "segments left behind leapt ahead";
  EXPECT_GT(leastAhead, 200) << "the road reaches well into the fog";
  EXPECT_NEAR(car()->object().position().x, game::content::kStartX, 0.01) << "it kept its lane";
  // Measured from the start line, a physics step behind at most.
  EXPECT_NEAR(rules()->distance, (car()->object().position().z - game::content::kStartZ) * 0.001f, 0.003);
  EXPECT_FALSE(game::GameMgr::Instance->over);
}

TEST_P(RaceOnEveryMap, TrafficComesOutOfThePoolIntoTheLanes) {
  const RunCase c = GetParam();
  race(c.map, c.mode, c.car);
  ASSERT_TRUE(untilStarted());
  size_t most = 0;
  std::map<game::CarAI*, uint32_t> lifeSeen;
  for (int i = 0; i < 60 * 12; ++i) {
    world->frame(1.0 / 60);
    auto* pool = game::PoolW::Instance;
    most = std::max(most, pool->caraiActive.size());
    ASSERT_LE(static_cast<int>(pool->caraiActive.size()), pool->aiNum);
    for (game::CarAI* ai : pool->caraiActive) {
      float x = ai->object().position().x;
      // Each car starts its life on a lane's centre (it may move over later) and keeps to the road.
      if (lifeSeen[ai] != ai->life()) {
        lifeSeen[ai] = ai->life();
        bool inLane = false;
        for (float lane : game::content::kLanes) inLane |= std::fabs(x - lane) < 0.01f;
        ASSERT_TRUE(inLane) << "traffic placed at x " << x;
      }
      ASSERT_GT(x, game::content::kLanes.front() - 1);
      ASSERT_LT(x, game::content::kLanes.back() + 1);
    }
  }
  EXPECT_GT(most, 0u) << "the spawn points placed cars";
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceOnEveryMap,
                         ::testing::Values(RunCase{0, game::ModeType::One, 0}, RunCase{1, game::ModeType::Two, 3},
                                           RunCase{2, game::ModeType::Timer, 6}, RunCase{3, game::ModeType::No, 4}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           return "Map" + std::to_string(info.param.map) + "Car" + std::to_string(info.param.car);
                         });

TEST_F(ContentTest, TheTimedModePlacesClockPickupsInTheLanesAhead) {
  game::GameMgr::Instance->aiNum = 0;
  race(1, game::ModeType::Timer, 2);
  ASSERT_TRUE(untilStarted());
  auto* spawner = game::GamePlay::Instance->spawnParent->object().getInChildren<game::SpawnTime>(true);
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(spawner->enabled());
  bool placed = false;
  for (int i = 0; i < 60 * 8 && !placed; ++i) {
    world->frame(1.0 / 60);
    if (spawner->go && spawner->go->activeSelf()) {
      placed = true;
      const Vec3 p = spawner->go->position();
      EXPECT_GT(p.z, car()->object().position().z + 50) << "ahead of the car";
      bool inLane = false;
      for (float lane : game::content::kLanes) inLane |= std::fabs(p.x - lane) < 0.01f;
      EXPECT_TRUE(inLane);
    }
  }
  EXPECT_TRUE(placed);
}

// A time pickup driven through is worth seconds on the clock at every pace a timed run is
// driven at, fast ones included: the clock gains 5 s for each second the car spends in it.
TEST_F(ContentTest, ATimePickupIsWorthSecondsAtEveryPace) {
  struct Pace {
    float kmh;
    float atLeast;  // seconds gained over the clock's own run-down
  };
  for (Pace p : {Pace{60, 8}, Pace{150, 4.5f}, Pace{220, 3}}) {
    SCOPED_TRACE(p.kmh);
    game::GameMgr::Instance->aiNum = 0;
    race(1, game::ModeType::Timer, 2);
    ASSERT_TRUE(untilStarted());
    auto* spawner = game::GamePlay::Instance->spawnParent->object().getInChildren<game::SpawnTime>(true);
    ASSERT_NE(spawner, nullptr);
    spawner->restartime = 1e9f;  // only the pickup placed here
    frames(1);
    ASSERT_NE(spawner->go, nullptr);
    car()->MaxSpeed = p.kmh;
    game::InputSystem::Instance->Accel(true);
    for (int i = 0; i < 60 * 30 && car()->CurrentSpeed < p.kmh - 2; ++i) frames(1);
    ASSERT_GT(car()->CurrentSpeed, p.kmh - 3);
    // Measured from one tick of the clock to a tick after the pickup, so whole seconds count.
    auto toNextTick = [&] {
      const int shown = rules()->time;
      for (int i = 0; i < 120 && rules()->time == shown; ++i) frames(1);
    };
    toNextTick();
    const Vec3 at = car()->object().position();
    spawner->go->setPosition(Vec3(at.x, 0, at.z + 60));
    spawner->go->setActive(true);
    const int clockBefore = rules()->time;
    const double t0 = engine::Time::time();
    bool inside = false, left = false;
    for (int i = 0; i < 60 * 10 && !left; ++i) {
      frames(1);
      inside |= rules()->addTime;
      left = inside && !rules()->addTime;
    }
    ASSERT_TRUE(left) << "drove through it";
    toNextTick();
    const float gained =
        static_cast<float>(rules()->time - clockBefore) + static_cast<float>(engine::Time::time() - t0);
    std::printf("pace %.0f: gained %.2f s\n", p.kmh, gained);
    EXPECT_GT(gained, p.atLeast);
  }
}

// Race after race (the night city's police siren and the car's engine each race), the mute
// setting's register holds the live sources only: it does not grow over a session.
TEST_F(ContentTest, TheMuteRegisterDoesNotGrowRaceAfterRace) {
  auto* settings = game::SetManager::Instance;
  std::vector<size_t> sizes;
  for (int run = 0; run < 3; ++run) {
    race(2);
    ASSERT_TRUE(untilStarted());
    frames(2);
    sizes.push_back(settings->audioList.size());
    for (auto& source : settings->audioList) EXPECT_TRUE(source) << "race " << run;
  }
  EXPECT_EQ(sizes[1], sizes[0]);
  EXPECT_EQ(sizes[2], sizes[0]);
  settings->SoundMute(true);
  for (auto& source : settings->audioList) {
    if (source) {
      EXPECT_TRUE(source->mute());
    }
  }
  settings->SoundMute(false);
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

// However dense the traffic, the player always has a way through: the cars never stand
// across all four lanes (a car in each within kWayThrough metres) for longer than it takes a
// faster car to draw past a slower one. Placing cars so was how a wall came about that stood
// for good, every car at the same pace.
TEST_F(ContentTest, TrafficNeverClosesAllFourLanesForLong) {
  // Whether the four lanes are closed somewhere ahead of z.
  auto closedAhead = [](float z) {
    const auto& cars = game::PoolW::Instance->caraiActive;
    for (game::CarAI* a : cars) {
      const float z0 = a->object().position().z;
      if (z0 < z) continue;
      int closed = 0;
      for (float lane : game::content::kLanes) {
        bool held = false;
        for (game::CarAI* b : cars) {
          const Vec3 q = b->object().position();
          held |= std::fabs(q.x - lane) < 2.0f && q.z >= z0 && q.z - z0 < game::SpawnCar::kWayThrough;
        }
        closed += held;
      }
      if (closed == 4) return true;
    }
    return false;
  };
  float longest = 0;
  int walls = 0;
  for (int seed = 1; seed <= 24; ++seed) {
    engine::Random::seed(static_cast<uint64_t>(seed));
    race(0, game::ModeType::No, 0);
    ASSERT_TRUE(untilStarted());
    car()->MaxSpeed = 60;  // close behind the traffic's pace, where the cars bunch up
    game::InputSystem::Instance->Accel(true);
    car()->colliders->setTrigger(true);  // driving through it: what is measured is the traffic
    int closedFrames = 0;
    for (int i = 0; i < 60 * 60; ++i) {
      world->frame(1.0 / 60);
      if (closedAhead(car()->object().position().z)) {
        walls += closedFrames == 0;
        longest = std::max(longest, static_cast<float>(++closedFrames) / 60);
      } else {
        closedFrames = 0;
      }
    }
  }
  EXPECT_LT(longest, 4) << walls << " moments the road was closed in 24 minutes of traffic";
}

// The road is never empty: from the first seconds of a run and at every pace, traffic is in
// sight ahead, cars keep coming close, and the player meets them (passes, or is passed).
TEST_F(ContentTest, TrafficIsMetFromTheFirstSecondsAndAtEveryPace) {
  struct Pace {
    float kmh;  // 0: flat out
    int view;   // the cockpit's view moves the car 1.3 times its speed down the road
    int met, close;
    int seconds = 40;
  };
  // Near the traffic's own pace (30 km/h in the cockpit view, 40-50 in a chase view) cars are
  // passed rarely, but they are all round the player. At 40 km/h in a chase view, a hair below
  // the traffic's 43, a car passes about once in 25 s (0 to 5 times in 40 s over sixteen seeds):
  // that pace is watched twice as long.
  for (Pace p : {Pace{0, 0, 30, 20}, Pace{50, 0, 6, 8}, Pace{30, 0, 1, 5}, Pace{50, 1, 1, 5}, Pace{40, 1, 1, 5, 80}}) {
    race(0, game::ModeType::No, 0);
    ASSERT_TRUE(untilStarted());
    if (p.kmh > 0) car()->MaxSpeed = p.kmh;
    rules()->SetCameraParent(p.view);
    game::InputSystem::Instance->Accel(true);
    // The player's car passes through the traffic: what is measured is the traffic, not driving.
    car()->colliders->setTrigger(true);
    std::map<std::pair<game::CarAI*, uint32_t>, bool> aheadOf;  // each car's life: ahead or not
    std::set<std::pair<game::CarAI*, uint32_t>> near;
    int met = 0, inSight = 0, frames = 0;
    float firstInSight = -1;
    for (int i = 0; i < 60 * p.seconds; ++i) {
      world->frame(1.0 / 60);
      const Vec3 at = car()->object().position();
      bool sight = false;
      for (game::CarAI* ai : game::PoolW::Instance->caraiActive) {
        const auto key = std::pair{ai, ai->life()};
        float dz = ai->object().position().z - at.z;
        sight |= dz > 0 && dz < 150;
        if (std::fabs(dz) < 40) near.insert(key);
        auto it = aheadOf.find(key);
        if (it != aheadOf.end() && it->second != (dz > 0)) ++met;
        aheadOf[key] = dz > 0;
      }
      ++frames;
      inSight += sight;
      if (sight && firstInSight < 0) firstInSight = static_cast<float>(i) / 60;
    }
    SCOPED_TRACE("pace " + std::to_string(p.kmh) + " view " + std::to_string(p.view));
    EXPECT_GE(firstInSight, 0);
    EXPECT_LT(firstInSight, 1) << "traffic ahead from the first second";
    EXPECT_GT(static_cast<float>(inSight) / static_cast<float>(frames), 0.95f);
    EXPECT_GE(met, p.met);
    EXPECT_GE(static_cast<int>(near.size()), p.close) << "different cars come within 40 m";
  }
}

}  // namespace
}  // namespace content_test
