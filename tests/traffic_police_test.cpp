// The police car on the bare road: its template, chasing and shadowing the player, the lane
// choice, and blinking a traffic car off the road.
#include "engine/audio/audio_source.h"
#include <cmath>

#include "game/content/traffic_templates.h"
#include "traffic_fixture.h"

namespace traffic_test {
namespace {

class PoliceTest : public TrafficTest {
 protected:
  game::LineCarControl* player = nullptr;
  game::PoliceCar* police = nullptr;

  // The road, a player car at (x, 0, z) going at kmh, and the police car at (px, 0, pz).
  void setUpChase(float x, float z, float kmh, float px, float pz, float policeSpeed) {
    openLab();
    Object* p = world->create("player");
    player = p->add<game::LineCarControl>();
    player->setEnabled(false);
    p->setPosition(Vec3(x, 0, z));
    player->CurrentSpeed = kmh;
    Object* o = world->instantiate(game::content::policeCarTemplate(), Vec3(px, 0, pz), engine::kIdentity);
    police = o->get<game::PoliceCar>();
    police->player = player;
    police->speed = policeSpeed;
  }
  // One step, the player moving on at its speed first.
  void drive(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      player->object().translate(Vec3(0, 0, player->CurrentSpeed / 3.6f * 0.02f));
      step();
    }
  }
  Vec3 policePos() { return police->object().position(); }
};

TEST_F(PoliceTest, TheTemplateIsATaggedSaloonWithEveryPartAndItsSiren) {
  setUpChase(0, 0, 0, 5.25f, -200, 0);
  step();
  Object& o = police->object();
  EXPECT_EQ(o.tag(), "Police");
  EXPECT_EQ((police->lm >> o.layer()) & 1u, 0u) << "its own lane rays must not see it";
  for (Object* part : {police->road, police->body, police->Wheel1, police->Wheel2, police->BlueLight, police->RedLight})
    EXPECT_NE(part, nullptr);
  EXPECT_FALSE(police->road->isChildOf(&o)) << "the lane rig keeps the lanes' x while the car moves across";
  ASSERT_EQ(police->roadWays.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(police->roadWays[i]->position().x, kLanes[i]);
  ASSERT_NE(police->audio, nullptr);
  EXPECT_TRUE(police->audio->isPlaying());
  EXPECT_TRUE(police->audio->loop());
  ASSERT_NE(police->audio->clip(), nullptr);
  EXPECT_EQ(police->audio->clip()->name(), "sounds/siren") << "the two-tone siren of the sounds";
  // An empty road: every lane's ray runs its full length.
  police->RayHit();
  for (auto& h : police->hit) EXPECT_FLOAT_EQ(h.distance, game::PoliceCar::kRayLength);
  // The beacons turn 10 degrees a step; the blue and red ones a quarter turn apart.
  float before = engine::angle(police->BlueLight->localRotation(), police->RedLight->localRotation());
  EXPECT_NEAR(before, 90, 0.01f);
}

TEST_F(PoliceTest, BehindThePlayerItSpeedsUpAndMakesForTheClearestLane) {
  // Player at 72 km/h (20 m/s); the police car 5 m behind at 20 m/s in lane 3. Traffic far
  // ahead in lanes 0, 2 and 3; lane 1 is clear all the way.
  setUpChase(0, 100, 72, kLanes[3], 95, 20);
  blocker(kLanes[0], 400);
  blocker(kLanes[2], 500);
  blocker(kLanes[3], 300);
  drive(50);
  EXPECT_NEAR(police->speed, 25, 1e-3f) << "5 m/s more each second";
  EXPECT_FLOAT_EQ(police->d, 10);
  EXPECT_EQ(police->roadId, 1);
  EXPECT_FLOAT_EQ(police->hit[1].distance, game::PoliceCar::kRayLength);
  EXPECT_FLOAT_EQ(police->gotoRoad, kLanes[1]);
  EXPECT_NEAR(policePos().x, kLanes[3] - 5, 0.11f) << "across at 5 m/s";
  EXPECT_FLOAT_EQ(police->steer, -1);
  EXPECT_NEAR(police->road->position().z, policePos().z - 2 - 25 * 0.02f, 1e-3f) << "the rig 2 m behind, placed before the move";
  drive(30);
  EXPECT_NEAR(policePos().x, kLanes[1], 0.2f);
  EXPECT_FLOAT_EQ(police->steer, 0);
}

TEST_F(PoliceTest, AheadOfThePlayerItKeepsThePlayersSpeedLessTwo) {
  setUpChase(0, 100, 100, kLanes[3], 111, 30);
  drive();
  const float v = 100 * 0.277f - 2;  // 25.7 m/s
  EXPECT_NEAR(police->speed, 30 + (v - 30) * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(police->d, 0) << "shadowing";
  drive(199);
  EXPECT_NEAR(police->speed, v, 0.1f);
  EXPECT_FLOAT_EQ(police->d, 0);
  // Slower than the player, it falls back level and chases again.
  int s = 0;
  while (police->d == 0 && s++ < 1000) drive();
  ASSERT_LT(s, 1000);
  EXPECT_LT(policePos().z - player->object().position().z, 0.6f) << "level with the player";
  float before = police->speed;
  drive();
  EXPECT_NEAR(police->speed - before, 0.1f, 1e-4f) << "speeding up again";
}

TEST_F(PoliceTest, WellAheadItDriftsIntoThePlayersLaneAtFourPercentOfItsSpeed) {
  const float v = 100 * 0.277f - 2;
  setUpChase(0, 100, 100, kLanes[3], 140, v);
  drive(100);
  EXPECT_NEAR(kLanes[3] - policePos().x, 0.04f * v * 2, 0.02f);
  EXPECT_LT(police->steer, -0.98f) << "the steer eases toward full left";
  EXPECT_LT(engine::eulerAngles(police->body->localRotation()).y - 360, -7) << "the body leans left";
  // Level with the player's x it straightens up.
  setUpChase(0, 100, 100, 0.1f, 140, v);
  drive(100);
  EXPECT_FLOAT_EQ(policePos().x, 0.1f);
  EXPECT_FLOAT_EQ(police->steer, 0);
}

TEST_F(PoliceTest, ItsLaneRaysSeeTheGamesTrafficCars) {
  setUpChase(0, 0, 0, 0, 0, 0);
  step();
  float z = 40;
  for (const auto& t : game::content::trafficTemplates()) {
    SCOPED_TRACE(t.name);
    Object* o = world->instantiate(t);
    o->get<CarAI>()->BeforeGetObject(Way::Three, Vec3(0, 0, z), engine::kIdentity);
    police->RayHit();
    EXPECT_LT(police->hit[2].distance, z + 2) << "lane 2 blocked by the car";
    EXPECT_EQ(police->hit[2].object ? police->hit[2].object->root() : nullptr, o);
    EXPECT_FLOAT_EQ(police->hit[1].distance, game::PoliceCar::kRayLength);
    world->destroy(o);
    step();
  }
}

TEST_F(PoliceTest, ItsLaneRaysSeeThePlayersCarAndChaseRoundIt) {
  // The player car 40 m ahead in lane 2, on the player's layer; the police car behind it in
  // the same lane, everything else clear.
  setUpChase(kLanes[2], 100, 72, kLanes[2], 60, 20);
  player->object().setLayer(game::Layer::Player);
  player->object().add<engine::BoxCollider>(Vec3(1.9f, 1.3f, 4.5f), Vec3(0, 0.65f, 0));
  step();
  police->RayHit();
  ASSERT_NE(police->hit[2].object, nullptr);
  EXPECT_EQ(police->hit[2].object->root(), &player->object());
  EXPECT_LT(police->hit[2].distance, 45);
  EXPECT_NE(police->Calu(), 2) << "the player's lane is not the clearest";
  drive(60);
  EXPECT_GT(std::fabs(policePos().x - kLanes[2]), 1.5f) << "it moved out of the player's lane to chase";
}

// A traffic car ahead in the police car's path is never driven through nor blinked away:
// it moves over when a neighbour lane is free, and while it cannot, the police car keeps
// behind it.
TEST_F(PoliceTest, TrafficAheadMakesWayOrThePoliceCarKeepsBehindIt) {
  struct Case {
    const char* what;
    bool sidesTaken;
  };
  for (Case c : {Case{"a free lane beside it", false}, Case{"both sides taken", true}}) {
    SCOPED_TRACE(c.what);
    // The police car 20 m ahead of the player in the player's lane (shadowing it), a traffic
    // car further up that lane.
    setUpChase(kLanes[1], 0, 100, kLanes[1], 20, 100 * 0.277f - 2);
    pool()->Init({trafficCar(AIType::NORMAL, "t"), trafficCar(AIType::NORMAL, "u")}, 12);
    CarAI* ai = pool()->GetAICar();
    ai->BeforeGetObject(Way::Two, Vec3(0, 0, 120), engine::kIdentity);
    if (c.sidesTaken) {
      // Cars level with it on both sides, at its pace.
      for (Way w : {Way::One, Way::Three}) pool()->GetAICar()->BeforeGetObject(w, Vec3(0, 0, 120), engine::kIdentity);
    }
    bool movedOver = false;
    float closest = 1e9f;
    for (int s = 0; s < 50 * 8; ++s) {
      drive();
      ASSERT_TRUE(ai->object().activeSelf()) << "never blinked away, step " << s;
      const Vec3 q = ai->object().position();
      movedOver |= std::fabs(q.x - kLanes[1]) > 1.5f;
      if (std::fabs(q.x - policePos().x) < 2.0f) closest = std::min(closest, std::fabs(q.z - policePos().z));
    }
    EXPECT_GT(closest, 6) << "never into the car";
    EXPECT_EQ(movedOver, !c.sidesTaken) << "it moves over for the siren where it can";
    world->destroy(&police->object());
  }
}

// On a two-way map the two left lanes come toward the player. However clear they run, the
// police car keeps to the lanes that drive its way: chasing, it picks among those, and
// shadowing a player out on the oncoming side, it drifts no further than the nearest of them.
TEST_F(PoliceTest, OnATwoWayRoadItKeepsToThePlayersSide) {
  struct Case {
    const char* what;
    float playerX, policeZ;  // the police car starts in lane 3, behind (chasing) or ahead
  };
  for (Case c : {Case{"chasing, the player in its lane", kLanes[3], 95},
                 Case{"chasing, the player on the oncoming side", kLanes[0], 95},
                 Case{"shadowing a player on the oncoming side", kLanes[1], 140}}) {
    SCOPED_TRACE(c.what);
    mode = game::ModeType::Two;
    setUpChase(c.playerX, 100, 100, kLanes[3], c.policeZ, 25);
    // Traffic of its own way 300 m up both its lanes; the oncoming lanes clear but for cars
    // coming down them.
    blocker(kLanes[2], 400);
    blocker(kLanes[3], 400);
    pool()->Init({trafficCar(AIType::NORMAL, "t"), trafficCar(AIType::NORMAL, "u")}, 12);
    CarAI* down0 = pool()->GetAICar();
    down0->BeforeGetObject(Way::One, Vec3(0, 0, 260), engine::kIdentity);
    CarAI* down1 = pool()->GetAICar();
    down1->BeforeGetObject(Way::Two, Vec3(0, 0, 300), engine::kIdentity);
    ASSERT_EQ(down0->dir, game::Dir::FAN);
    float leftmost = 1e9f;
    float slowest = 1e9f;
    int oncomingChosen = 0;
    for (int s = 0; s < 50 * 8; ++s) {
      drive();
      leftmost = std::min(leftmost, policePos().x);
      slowest = std::min(slowest, police->speed);
      oncomingChosen += police->roadId < 2;
    }
    EXPECT_EQ(oncomingChosen, 0) << "steps with an oncoming lane chosen";
    EXPECT_GE(leftmost, kLanes[2] - 0.2f) << "it crossed onto the oncoming side";
    EXPECT_GT(slowest, 20) << "never stopped in front of the oncoming cars";
    world->destroy(&police->object());
  }
  mode = game::ModeType::One;
}

TEST_F(PoliceTest, TheBeaconsLightTheRoadInFlares) {
  // The pools flare twice a turn of their beacon: bright facing along the car, dim across.
  EXPECT_NEAR(game::content::BeaconPools::Flare(0), 1, 1e-4f);
  EXPECT_NEAR(game::content::BeaconPools::Flare(180), 1, 1e-4f);
  EXPECT_NEAR(game::content::BeaconPools::Flare(90), 0.15f, 1e-4f);
  EXPECT_LT(game::content::BeaconPools::Flare(45), 0.3f);
}

TEST_F(PoliceTest, TheFarthestRecordedObstacleWinsAndTiesKeepTheLowerLane) {
  setUpChase(0, 0, 0, 0, -200, 0);
  struct Case {
    std::array<float, 4> distances;
    int lane;
  };
  const Case cases[] = {
      {{50, 80, 80, 10}, 1},
      {{1000, 1000, 1000, 1000}, 0},
      {{10, 20, 30, 40}, 3},
      {{0, 0, 0, 0}, 0},
      {{5, 1000, 3, 1000}, 1},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < 4; ++i) police->hit[i].distance = c.distances[i];
    EXPECT_EQ(police->Calu(), c.lane);
    EXPECT_EQ(police->roadId, c.lane);
    EXPECT_FLOAT_EQ(police->gotoRoad, kLanes[static_cast<size_t>(c.lane)]);
    EXPECT_FLOAT_EQ(police->dis, c.distances[static_cast<size_t>(c.lane)]);
  }
}

class HideCarTest : public PoliceTest {
 protected:
  CarAI* car = nullptr;
  void SetUpCar() {
    setUpChase(0, 0, 0, 0, -300, 0);
    pool()->Init({trafficCar(AIType::NORMAL, "t")}, 12);
    car = pool()->GetAICar();
    car->BeforeGetObject(Way::Two, Vec3(0, 0, 50), engine::kIdentity);
  }
  bool inPool() {
    auto& waiting = pool()->caraiNoActive;
    return std::find(waiting.begin(), waiting.end(), car) != waiting.end();
  }
};

TEST_F(HideCarTest, ATrafficCarBlinksTwiceAndGoesBackToThePool) {
  SetUpCar();
  Object* go = &car->object();
  police->startRoutine(police->HideCar(go));
  EXPECT_FALSE(go->activeSelf()) << "hidden at once";
  struct Mark {
    int step;  // 0.02 s each, counted from the start
    bool shown;
    bool pooled;
  };
  const Mark marks[] = {{5, false, false}, {15, true, false}, {25, false, false}, {35, true, false}, {45, false, true}};
  int at = 0;
  for (const Mark& m : marks) {
    step(m.step - at);
    at = m.step;
    SCOPED_TRACE(m.step);
    EXPECT_EQ(go->activeSelf(), m.shown);
    EXPECT_EQ(inPool(), m.pooled);
  }
  EXPECT_EQ(pool()->caraiActive.size(), 0u);
}

TEST_F(HideCarTest, ACarThatStartedANewLifeMeanwhileIsLeftAlone) {
  SetUpCar();
  Object* go = &car->object();
  police->startRoutine(police->HideCar(go));
  step(15);
  ASSERT_TRUE(go->activeSelf());
  // Recycled behind the player and put back on the road by a spawn point.
  pool()->HideAICar(go);
  go->setActive(true);
  pool()->caraiNoActive.erase(std::find(pool()->caraiNoActive.begin(), pool()->caraiNoActive.end(), car));
  pool()->caraiActive.push_back(car);
  car->BeforeGetObject(Way::Three, Vec3(0, 0, 80), engine::kIdentity);
  step(40);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(inPool());
}

TEST_F(HideCarTest, APoliceCarTakenAwayMidBlinkLeavesNoHiddenCarOnTheRoad) {
  SetUpCar();
  Object* go = &car->object();
  police->startRoutine(police->HideCar(go));
  step(5);
  ASSERT_FALSE(go->activeSelf());
  police->object().setActive(false);
  EXPECT_TRUE(inPool()) << "returned at once instead of staying hidden and counted";
  step(50);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(inPool());
}

}  // namespace
}  // namespace traffic_test
