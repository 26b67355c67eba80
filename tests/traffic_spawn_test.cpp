// The spawner, the pool and the traffic AI together on the small race scene: a minute of
// traffic around a driving player, and the spawn points' volumes.
#include "traffic_fixture.h"

namespace traffic_test {
namespace {

using game::ModeType;

class SpawnTest : public TrafficTest {
 protected:
  // Lives started by every pooled car: the number of placements so far.
  int placements() {
    int n = 0;
    for (auto* list : {&pool()->caraiActive, &pool()->caraiNoActive})
      for (CarAI* ai : *list) n += static_cast<int>(ai->life());
    return n;
  }
  game::SpawnCar* spawnPoint(int i) { return world->findByName("Spawn" + std::to_string(i))->get<game::SpawnCar>(); }
  // Only this spawn point makes attempts, one every physics step.
  void onlySpawnPoint(int lane) {
    for (int i = 0; i < 4; ++i) {
      spawnPoint(i)->restime = i == lane ? 0 : 1e9f;
      spawnPoint(i)->timer = 0;
    }
  }
  void keepAttempting(int lane) { spawnPoint(lane)->restime = 0; }
};

TEST_F(SpawnTest, AMinuteOfTrafficKeepsToTwelveCarsAndToTheRoad) {
  for (ModeType m : {ModeType::No, ModeType::Two}) {
    SCOPED_TRACE(static_cast<int>(m));
    mode = m;
    useEightTemplates();
    startRace();
    ASSERT_EQ(pool()->caraiNoActive.size(), 16u) << "two cars of each of eight templates";
    size_t most = 0;
    float fastest = 0;
    bool changedLanes = false;
    // Half a minute at the 28 km/h floor, the traffic pulling away ahead; then flat out past it.
    for (int f = 0; f < 60 * 60; ++f) {
      if (f == 30 * 60) input()->Accel(true);
      frame();
      ASSERT_EQ(pool()->caraiActive.size() + pool()->caraiNoActive.size(), 16u);
      most = std::max(most, pool()->caraiActive.size());
      fastest = std::max(fastest, car()->CurrentSpeed);
      ASSERT_LE(pool()->caraiActive.size(), 12u);
      for (CarAI* ai : pool()->caraiActive) {
        Vec3 p = ai->object().position();
        ASSERT_GE(p.x, kLanes.front() - 0.9f) << "frame " << f;
        ASSERT_LE(p.x, kLanes.back() + 0.9f) << "frame " << f;
        changedLanes |= ai->TurnLeft || ai->TurnRight;
        if (m == ModeType::Two) {
          // The left half of the road comes toward the player.
          bool oncoming = p.x < 0;
          ASSERT_EQ(ai->velocity().z < 0, oncoming) << "frame " << f;
          ASSERT_FALSE(ai->TurnLeft || ai->TurnRight);
        }
      }
    }
    EXPECT_EQ(most, 12u) << "the road fills up to the cap; the other four cars wait";
    EXPECT_GT(placements(), 16) << "passed cars came back out of the pool";
    // Flat out into the traffic, straight on: in mode No it may end up pressed behind a car.
    EXPECT_GT(fastest, 100) << "the player drove through it all";
    EXPECT_FALSE(game::GameMgr::Instance->over);
    if (m == ModeType::No) {
      EXPECT_TRUE(changedLanes) << "sport cars moved over";
    }
  }
}

TEST_F(SpawnTest, TheSameSeedGivesTheSameTraffic) {
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      // A fresh game: a fresh world, profile and clock.
      TearDown();
      SetUp();
    }
    useEightTemplates();
    engine::Random::seed(99);
    startRace();
    input()->Accel(true);
    seconds(20);
    std::vector<float> picture{static_cast<float>(placements())};
    for (CarAI* ai : pool()->caraiActive) {
      picture.push_back(ai->object().position().x);
      picture.push_back(ai->object().position().z - car()->object().position().z);
    }
    runs.push_back(picture);
  }
  EXPECT_GT(runs[0][0], 10);
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SpawnTest, AnOccupiedSpawnPointWaitsForItsCarToLeave) {
  startRace();
  onlySpawnPoint(2);
  game::SpawnCar* point = spawnPoint(2);
  // A car parked inside the volume, carried along with it. The point waits a step: a step's
  // attempt comes before its physics, which is when the volume learns what is inside.
  Object* parked = world->instantiate(trafficCar(AIType::NORMAL, "parked"));
  auto park = [&] { parked->setPosition(point->object().position()); };
  point->restime = 1e9f;
  park();
  step();
  const int before = placements();
  EXPECT_FALSE(point->can);
  for (int f = 0; f < 100; ++f) {
    keepAttempting(2);
    park();
    step();
  }
  EXPECT_EQ(placements(), before) << "two seconds of attempts, none placed";
  parked->setPosition(point->object().position() + Vec3(30, 0, 0));
  step(2);
  EXPECT_TRUE(point->can);
  keepAttempting(2);
  step();
  EXPECT_EQ(placements(), before + 1);
}

TEST_F(SpawnTest, ACarTakenOffTheRoadInsideAVolumeNoLongerBlocksIt) {
  startRace();
  onlySpawnPoint(1);
  game::SpawnCar* point = spawnPoint(1);
  for (int f = 0; f < 3 && pool()->caraiActive.empty(); ++f) step();
  ASSERT_EQ(pool()->caraiActive.size(), 1u);
  CarAI* placed = pool()->caraiActive.front();
  step();
  ASSERT_FALSE(point->can) << "the new car sits in the volume";
  // Hit by the player or blinked away by the police, it goes back to the pool where it is:
  // the volume hears no leaving.
  spawnPoint(1)->restime = 1e9f;
  pool()->HideAICar(&placed->object());
  step(2);
  keepAttempting(1);
  step();
  EXPECT_EQ(pool()->caraiActive.size(), 1u) << "the point placed a car again";
}

// ---------------------------------------------------------------- time pickups

TEST_F(SpawnTest, TheTimedModePlacesOnePickupFiveSecondsAfterTheLast) {
  for (ModeType m : {ModeType::Timer, ModeType::One, ModeType::Two}) {
    SCOPED_TRACE(static_cast<int>(m));
    mode = m;
    startRace(false);
    const double loaded = world->clock().time;
    game::SpawnTime* spawner = world->findByName("TimeSpawner")->get<game::SpawnTime>();
    EXPECT_EQ(spawner->enabled(), m == ModeType::Timer);
    Object* pickup = nullptr;
    double placedAt = 0;
    float spawnerZ = 0;
    for (int f = 0; f < 60 * 8 && !pickup; ++f) {
      frame();
      if (spawner->go && spawner->go->activeSelf()) {
        pickup = spawner->go;
        placedAt = world->clock().time;
        spawnerZ = spawner->object().position().z;
      }
    }
    if (m != ModeType::Timer) {
      EXPECT_EQ(pickup, nullptr) << "no pickups outside the timed mode";
      continue;
    }
    ASSERT_NE(pickup, nullptr);
    EXPECT_NEAR(placedAt - loaded, 5.0, 0.05) << "5 s of game time after the scene started";
    EXPECT_NE(std::find(kLanes.begin(), kLanes.end(), pickup->position().x), kLanes.end()) << "at a lane centre";
    EXPECT_FLOAT_EQ(pickup->position().z, spawnerZ) << "level with the spawner";
    // Only one at a time: while it is on the road nothing more is placed, however long.
    seconds(7);
    EXPECT_TRUE(pickup->activeSelf());
    EXPECT_FLOAT_EQ(pickup->position().z, spawner->pos.z);
    // Taken: more than 5 s have passed, so the next one comes on the next frame, ahead again.
    pickup->setActive(false);
    frame();
    EXPECT_TRUE(pickup->activeSelf());
    EXPECT_FLOAT_EQ(pickup->position().z, spawner->object().position().z);
    EXPECT_EQ(world->findAllWithTag("AddTime").size(), 1u);
  }
}

// ---------------------------------------------------------------- a travelling source

TEST_F(SpawnTest, ATravellingSourceFillsThePoolWithACapOfFiveAndDrivesOn) {
  useEightTemplates();
  openLab();
  Object* source = world->create("Source");
  source->add<game::Move>();
  step();
  EXPECT_EQ(pool()->aiNum, 5);
  EXPECT_EQ(pool()->caraiNoActive.size(), 16u);
  step(50);
  EXPECT_NEAR(source->position().z, 12, 0.25f) << "12 m/s";
}

}  // namespace
}  // namespace traffic_test
