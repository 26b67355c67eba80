// Physics: trigger enter/leave, contact begin/end to both sides, ray casts with layer masks,
// frozen axes, kinematic bodies pushing, and determinism at the fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_box_algorithm.h"

using namespace engine;

namespace {

// Records the physics events its object receives.
class Events : public Component {
 public:
  std::vector<std::string> log;
  Vec3 lastRelative{0};
  void onTriggerEnter(Collider& other) override { log.push_back("enter:" + other.object().name()); }
  void onTriggerExit(Collider& other) override { log.push_back("leave:" + other.object().name()); }
  void onCollisionEnter(const Collision& c) override {
    log.push_back("begin:" + c.object->name() + ":" + c.tag());
    lastRelative = c.relativeVelocity;
  }
  void onCollisionExit(const Collision& c) override { log.push_back("end:" + c.object->name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(0.02);
  }
  Object* box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
    Object* o = world.create(name);
    o->setPosition(pos);
    o->add<BoxCollider>(size, Vec3(0), trigger);
    return o;
  }
  // A car-like body: dynamic, no gravity, rotations and height frozen.
  Object* car(const std::string& name, const Vec3& pos) {
    Object* o = world.create(name);
    o->setPosition(pos);
    auto* rb = o->add<Rigidbody>();
    rb->setUseGravity(false);
    rb->setConstraints(constraints::FreezeRotation | constraints::FreezePositionY);
    o->add<BoxCollider>(Vec3(2, 1, 4));
    return o;
  }
};

TEST_F(PhysicsTest, TriggerEnterAndLeaveReachBothObjects) {
  Object* zone = box("zone", Vec3(0, 0, 20), Vec3(10, 4, 2), true);
  auto* zoneEvents = zone->add<Events>();
  Object* player = car("player", Vec3(0, 0, 0));
  auto* playerEvents = player->add<Events>();
  for (int i = 0; i < 40; ++i) {
    player->translate(Vec3(0, 0, 1));  // driven by hand, like the player car
    step();
  }
  EXPECT_EQ(zoneEvents->log, (std::vector<std::string>{"enter:player", "leave:player"}));
  EXPECT_EQ(playerEvents->log, (std::vector<std::string>{"enter:zone", "leave:zone"}));
}

// Trigger events follow the boxes step by step, however a pair goes on overlapping: slowly or
// fast, turning, rising, past a turned zone whose bounds reach beyond its box, a body of one
// box or of two (whose parts meet the zone one after the other). After every step each part is
// inside by its events exactly when its box overlaps the zone's.
TEST_F(PhysicsTest, TriggerEventsFollowTheOverlapStepByStep) {
  struct Case {
    const char* what;
    Vec3 step;
    float turnDegrees, zoneYaw;
    bool twoBoxes, kinematic;
  };
  const Case cases[] = {
      {"creeping", Vec3(0, 0, 0.05f), 0, 0, false, false},
      {"driving", Vec3(0, 0, 0.5f), 0, 0, false, false},
      {"weaving", Vec3(0, 0, 0.2f), 0.5f, 0, false, false},
      {"two boxes, creeping", Vec3(0, 0, 0.05f), 0, 0, true, false},
      {"two boxes, weaving", Vec3(0, 0, 0.2f), 0.5f, 0, true, false},
      {"two boxes, rising slowly", Vec3(0, 0.004f, 0.03f), 0, 0, true, false},
      {"past a turned zone", Vec3(0, 0, 0.1f), 0, 45, false, false},
      {"two boxes past a turned zone", Vec3(0, 0, 0.1f), 0, 45, true, false},
      {"kinematic, weaving", Vec3(0, 0, 0.2f), 0.5f, 0, false, true},
      {"kinematic, two boxes", Vec3(0, 0, 0.3f), 0, 30, true, true},
  };
  auto placed = [](const Object& o) {
    btTransform t;
    t.setOrigin(btVector3(o.position().x, o.position().y, o.position().z));
    const Quat q = o.rotation();
    t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    return t;
  };
  auto half = [](const BoxCollider& b) { return btVector3(b.size().x / 2, b.size().y / 2, b.size().z / 2); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Object* zone = w.create("zone");
    zone->setPosition(Vec3(1, 0, 14));
    zone->setEulerAngles(Vec3(0, c.zoneYaw, 0));
    auto* zoneBox = zone->add<BoxCollider>(Vec3(6, 4, 12), Vec3(0), true);
    auto* zoneEvents = zone->add<Events>();
    Object* body = w.create("body");
    auto* rb = body->add<Rigidbody>();
    rb->setUseGravity(false);
    rb->setKinematic(c.kinematic);
    if (!c.kinematic) rb->setConstraints(constraints::FreezeRotation);
    std::vector<BoxCollider*> parts;
    if (c.twoBoxes) {
      for (float z : {1.0f, -1.0f}) {
        Object* part = w.create(z > 0 ? "front" : "rear", body);
        part->setLocalPosition(Vec3(0, 0, z));
        parts.push_back(part->add<BoxCollider>(Vec3(2, 1, 2)));
      }
    } else {
      parts.push_back(body->add<BoxCollider>(Vec3(2, 1, 4)));
    }
    float turn = c.turnDegrees;
    int overlapping = 0;
    for (int i = 0; body->position().z < 30 && i < 2000; ++i) {
      if (i % 10 == 0) turn = -turn;  // a gentle weave
      body->rotate(Vec3(0, turn, 0));
      body->translate(c.step, Space::World);
      w.frame(0.02);
      for (BoxCollider* part : parts) {
        const std::string& name = part->object().name();
        const long enters = std::count(zoneEvents->log.begin(), zoneEvents->log.end(), "enter:" + name);
        const long leaves = std::count(zoneEvents->log.begin(), zoneEvents->log.end(), "leave:" + name);
        ASSERT_TRUE(enters - leaves == 0 || enters - leaves == 1) << name << " at step " << i;
        // Within a centimetre of touching either answer is fair (a body's parts are placed
        // through its own frame, a hair off their objects').
        const btVector3 cm(0.01f, 0.01f, 0.01f);
        const bool surely = boxesOverlap(placed(part->object()), half(*part) - cm, placed(*zone), half(*zoneBox), 0);
        const bool maybe = boxesOverlap(placed(part->object()), half(*part) + cm, placed(*zone), half(*zoneBox), 0);
        if (surely == maybe) {
          ASSERT_EQ(enters - leaves == 1, surely) << name << " at step " << i << ", z " << part->object().position().z;
        }
        overlapping += surely;
      }
    }
    EXPECT_GT(overlapping, 0) << "the body went through the zone";
    for (BoxCollider* part : parts)
      EXPECT_EQ(std::count(zoneEvents->log.begin(), zoneEvents->log.end(), "enter:" + part->object().name()), 1)
          << part->object().name() << " entered once";
  }
}

TEST_F(PhysicsTest, StaticTriggerIgnoresStaticScenery) {
  Object* zone = box("zone", Vec3(0), Vec3(4), true);
  auto* events = zone->add<Events>();
  box("wall", Vec3(0), Vec3(1));
  step(3);
  EXPECT_TRUE(events->log.empty()) << "a trigger needs a rigid body on one side";
}

TEST_F(PhysicsTest, ContactBeginAndEndWithTagAndRelativeVelocity) {
  Object* player = car("player", Vec3(0, 0, 0));
  auto* playerEvents = player->add<Events>();
  Object* traffic = world.create("traffic");
  traffic->setTag("AI");
  traffic->setPosition(Vec3(0, 0, 6));
  traffic->add<Rigidbody>()->setKinematic(true);
  traffic->add<BoxCollider>(Vec3(2, 1, 4));
  auto* trafficEvents = traffic->add<Events>();
  // The player closes at 0.5 m a step (25 m/s) on traffic moving at 0.2 m a step.
  for (int i = 0; i < 8; ++i) {
    player->translate(Vec3(0, 0, 0.5f));
    traffic->translate(Vec3(0, 0, 0.2f));
    step();
  }
  ASSERT_FALSE(playerEvents->log.empty());
  EXPECT_EQ(playerEvents->log.front(), "begin:traffic:AI");
  EXPECT_EQ(trafficEvents->log.front(), "begin:player:Untagged");
  // other minus own: the traffic is slower than the player.
  EXPECT_LT(playerEvents->lastRelative.z, 0.0f);
  // Pull the player well back: the contact ends on both sides.
  player->setPosition(Vec3(0, 0, -30));
  step(2);
  EXPECT_EQ(playerEvents->log.back(), "end:traffic");
  EXPECT_EQ(trafficEvents->log.back(), "end:player");
}

TEST_F(PhysicsTest, FrozenAxesHoldAndWallsPushBack) {
  Object* player = car("player", Vec3(0, 0, 0));
  Object* wall = box("wall", Vec3(3, 0, 0), Vec3(2, 4, 40));
  wall->setTag("Wall");
  auto* events = player->add<Events>();
  for (int i = 0; i < 30; ++i) {
    player->translate(Vec3(0.2f, 0, 0.1f));  // steering into the barrier
    step();
  }
  // The body is kept out of the wall (its right face at x = 2) and stays level.
  EXPECT_LT(player->position().x, 1.2f);
  EXPECT_NEAR(player->position().y, 0.0f, 1e-4);
  Vec3 e = player->eulerAngles();
  EXPECT_NEAR(e.y, 0.0f, 1e-3);
  ASSERT_FALSE(events->log.empty());
  EXPECT_EQ(events->log.front(), "begin:wall:Wall");
}

// A body of one box offset from its object (a car's box sits above and ahead of its origin):
// the box is where the offset puts it, and the object never drifts by the offset.
TEST_F(PhysicsTest, OneBoxBodiesKeepTheirBoxWhereTheOffsetPutsIt) {
  Object* zone = box("zone", Vec3(0, 0.5f, 3.5f), Vec3(4, 1, 1), true);  // beyond an unshifted box
  auto* events = zone->add<Events>();
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic);
    events->log.clear();
    Object* o = world.create("offset");
    auto* rb = o->add<Rigidbody>();
    rb->setUseGravity(false);
    rb->setKinematic(kinematic);
    o->add<BoxCollider>(Vec3(2, 1, 4), Vec3(0, 0.5f, 2));  // spans z 0..4 in front of the origin
    step(3);
    EXPECT_EQ(events->log, (std::vector<std::string>{"enter:offset"}));
    EXPECT_NEAR(glm::length(o->position()), 0.0f, 1e-5);
    o->translate(Vec3(0, 0, -3));  // its box now ends at z = 1
    step(2);
    EXPECT_EQ(events->log.back(), "leave:offset");
    EXPECT_NEAR(o->position().z, -3.0f, 1e-5);
    world.destroy(o);
    step();
  }
}

TEST_F(PhysicsTest, IgnoredLayersNeverMeetUntilAllowedAgain) {
  Object* zone = box("zone", Vec3(0, 0, 10), Vec3(10, 4, 2), true);
  zone->setLayer(12);
  auto* events = zone->add<Events>();
  Object* player = car("player", Vec3(0, 0, 0));
  player->setLayer(10);
  PhysicsWorld::of(world).ignoreLayerCollision(12, 10);
  EXPECT_FALSE(PhysicsWorld::of(world).layersCollide(10, 12));
  EXPECT_TRUE(PhysicsWorld::of(world).layersCollide(10, 11));
  auto drive = [&] {
    player->setPosition(Vec3(0));
    step();
    for (int i = 0; i < 20; ++i) {
      player->translate(Vec3(0, 0, 1));
      step();
    }
  };
  drive();
  EXPECT_TRUE(events->log.empty());
  PhysicsWorld::of(world).ignoreLayerCollision(12, 10, false);
  drive();
  EXPECT_EQ(events->log, (std::vector<std::string>{"enter:player", "leave:player"}));
}

TEST_F(PhysicsTest, SwitchingToKinematicTriggerLetsTheCarPassThrough) {
  Object* player = car("player", Vec3(0, 0, 0));
  box("block", Vec3(0, 0, 5), Vec3(4, 4, 1));
  auto* rb = player->get<Rigidbody>();
  auto* col = player->get<BoxCollider>();
  rb->setKinematic(true);
  col->setTrigger(true);
  for (int i = 0; i < 20; ++i) {
    player->translate(Vec3(0, 0, 0.5f));
    step();
  }
  EXPECT_NEAR(player->position().z, 10.0f, 1e-3);
}

TEST_F(PhysicsTest, RayCastHonoursLayerMasksAndSkipsTriggers) {
  Object* near = box("near", Vec3(0, 0, 5), Vec3(2));
  near->setLayer(3);
  Object* far = box("far", Vec3(0, 0, 10), Vec3(2));
  far->setLayer(8);
  box("sensor", Vec3(0, 0, 2), Vec3(2), true);
  auto hit = PhysicsWorld::of(world).raycast(Vec3(0), Vec3(0, 0, 1), 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3);
  auto only8 = PhysicsWorld::of(world).raycast(Vec3(0), Vec3(0, 0, 1), 50, 1u << 8);
  ASSERT_TRUE(only8);
  EXPECT_EQ(only8->object, far);
  EXPECT_FALSE(PhysicsWorld::of(world).raycast(Vec3(0), Vec3(0, 0, 1), 3.5f, 1u << 8));
  auto withTriggers = PhysicsWorld::of(world).raycast(Vec3(0), Vec3(0, 0, 1), 50, kAllLayers, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "sensor");
  // A moved collider is found where game code put it, before the next step.
  far->setPosition(Vec3(0, 0, -10));
  auto back = PhysicsWorld::of(world).raycast(Vec3(0), Vec3(0, 0, -1), 50, 1u << 8);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->distance, 9.0f, 1e-3);
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveThePhysicsWorldSilently) {
  Object* zone = box("zone", Vec3(0), Vec3(10), true);
  auto* events = zone->add<Events>();
  Object* player = car("player", Vec3(0));
  step();
  ASSERT_EQ(events->log.size(), 1u);
  player->setActive(false);
  step();
  EXPECT_EQ(events->log.size(), 1u) << "no leave event for a car that was switched off";
  player->setActive(true);
  step();
  EXPECT_EQ(events->log.back(), "enter:player");
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
  auto run = [] {
    World w;
    Object* a = w.create("a");
    auto* rb = a->add<Rigidbody>();
    a->add<BoxCollider>(Vec3(1));
    rb->setVelocity(Vec3(1, 3, 2));
    rb->setAngularVelocity(Vec3(40, 10, 0));
    Object* ground = w.create("ground");
    ground->setPosition(Vec3(0, -2, 0));
    ground->add<BoxCollider>(Vec3(50, 1, 50));
    for (int i = 0; i < 200; ++i) w.frame(0.02);
    return std::pair{a->position(), a->rotation()};
  };
  auto first = run();
  auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_LT(first.first.y, -0.9f) << "fell onto the ground under gravity";
  EXPECT_GT(first.first.y, -1.1f);
}

// Triggers meet boxes by a separating-axis test: the cases where a test on the faces alone
// would be wrong (two boxes crossed edge to edge) and the millimetre that counts as touching.
// A kinematic body's turn is worked out from its orientation over the step (and kept while
// the heading holds): turning, holding, turning again the other way and holding a new heading
// each give the turn of that step, never the one before.
TEST_F(PhysicsTest, KinematicBodiesTurnAtTheRateTheirObjectTurns) {
  Object* o = world.create("traffic");
  auto* rb = o->add<Rigidbody>();
  rb->setKinematic(true);
  rb->setUseGravity(false);
  o->add<BoxCollider>(Vec3(2, 1, 4));
  step();
  const struct {
    float degreesPerStep;  // about y
    const char* what;
  } phases[] = {{0, "standing"}, {1.8f, "turning left"}, {0, "holding the new heading"},
                {-0.9f, "turning back slower"}, {0, "holding again"}};
  for (const auto& p : phases) {
    for (int i = 0; i < 4; ++i) {
      o->rotate(Vec3(0, p.degreesPerStep, 0));
      step();
      EXPECT_NEAR(rb->angularVelocity().y, p.degreesPerStep / 0.02f, 0.5f) << p.what << ", step " << i;
      EXPECT_NEAR(rb->angularVelocity().x, 0, 0.5f) << p.what;
    }
  }
}

TEST(TriggerOverlap, BoxesOverlapOnlyWhenNoAxisSeparatesThem) {
  auto at = [](btVector3 p, float yawDeg = 0, float rollDeg = 0) {
    btTransform t;
    t.setOrigin(p);
    btQuaternion q;
    q.setEulerZYX(rollDeg * SIMD_RADS_PER_DEG, yawDeg * SIMD_RADS_PER_DEG, 0);
    t.setRotation(q);
    return t;
  };
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  struct Case {
    const char* name;
    btTransform b;
    bool overlap;
  };
  const Case cases[] = {
      {"the same place", at({0, 0, 0}), true},
      {"side by side, apart", at({1.01f, 0, 0}), false},
      {"touching faces", at({1.0f, 0, 0}), true},
      {"half a millimetre apart", at({1.0005f, 0, 0}), true},
      {"two millimetres apart", at({1.002f, 0, 0}), false},
      {"turned 45 degrees, corner in", at({1.2f, 0, 0}, 45), true},
      {"turned 45 degrees, corner short", at({1.25f, 0, 0}, 45), false},
      // Apart only along the cross product of two edges: every face axis still overlaps.
      {"crossed edges, apart", at({0, 1.02f, 1.02f}, 5, 5), false},
      {"crossed edges, meeting", at({0, 0.97f, 0.97f}, 5, 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boxesOverlap(at({0, 0, 0}), unit, c.b, unit, 1e-3f), c.overlap);
    EXPECT_EQ(boxesOverlap(c.b, unit, at({0, 0, 0}), unit, 1e-3f), c.overlap) << "either way round";
  }
}

}  // namespace

