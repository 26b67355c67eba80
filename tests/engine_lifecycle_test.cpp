// The object lifecycle: the order of the moments, activation rules, templates and destruction.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Records every moment it sees, prefixed by its name.
class Probe : public Component {
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  void awake() override { g_log.push_back(name + ".awake"); }
  void onEnable() override { g_log.push_back(name + ".enable"); }
  void start() override { g_log.push_back(name + ".start"); }
  void update() override { g_log.push_back(name + ".update"); }
  void fixedUpdate() override { g_log.push_back(name + ".fixed"); }
  void lateUpdate() override { g_log.push_back(name + ".late"); }
  void onDisable() override { g_log.push_back(name + ".disable"); }
  void onDestroy() override { g_log.push_back(name + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
  // One frame of exactly one physics step.
  void frame() { world.frame(0.02); }
};

TEST_F(LifecycleTest, MomentsRunInTheirFixedOrder) {
  Object* o = world.create("car");
  o->add<Probe>("a");
  o->add<Probe>("b");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
  g_log.clear();
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update",
                                             "a.late", "b.late"}));
  g_log.clear();
  world.destroy(o);  // outside a frame: at once, children before parents, disable before destroy
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

TEST_F(LifecycleTest, TemplateComponentsWakeAfterTheWholeBuild) {
  // Inside a template the fields are set after add(); awake must see them.
  struct Reader : Component {
    int value = 0;
    int seen = -1;
    Object* childSeen = nullptr;
    void awake() override {
      seen = value;
      childSeen = object().find("Body/Light");
    }
  };
  Prefab car{"car", [](World& w) {
               Object* root = w.create("car");
               Object* body = w.create("Body", root);
               w.create("Light", body);
               root->add<Reader>()->value = 7;
               return root;
             }};
  Object* copy = world.instantiate(car, Vec3(1, 2, 3), euler(0, 90, 0));
  auto* r = copy->get<Reader>();
  EXPECT_EQ(r->seen, 7);
  EXPECT_NE(r->childSeen, nullptr);
  EXPECT_NEAR(copy->position().x, 1, 1e-5);
  EXPECT_NEAR(copy->forward().x, 1, 1e-5);  // yaw 90: forward turns to the right
  // A second copy is fresh.
  Object* other = world.instantiate(car, Vec3(0), kIdentity);
  EXPECT_NE(other, copy);
  EXPECT_EQ(other->get<Reader>()->seen, 7);
}

TEST_F(LifecycleTest, InactiveObjectsDeferAwakeAndStopEverything) {
  Object* parent = world.create("parent");
  Object* child = world.create("child", parent);
  parent->setActive(false);
  child->add<Probe>("c");
  EXPECT_TRUE(g_log.empty()) << "no awake while the parent is inactive";
  EXPECT_FALSE(child->activeInHierarchy());
  frame();
  EXPECT_TRUE(g_log.empty());

  parent->setActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "c.enable"}));
  g_log.clear();
  frame();
  EXPECT_EQ(g_log.front(), "c.start");

  g_log.clear();
  child->setActive(false);
  parent->setActive(false);  // child already off: no second disable
  parent->setActive(true);   // child stays off by its own flag
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.disable"}));
  child->setActive(true);
  EXPECT_EQ(g_log.back(), "c.enable");
}

TEST_F(LifecycleTest, DisabledComponentsKeepTheirObjectButMissTheirSteps) {
  Object* o = world.create("o");
  auto* p = o->add<Probe>("p");
  frame();
  g_log.clear();
  p->setEnabled(false);
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.disable"}));
  g_log.clear();
  p->setEnabled(true);
  frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.enable", "p.fixed", "p.update", "p.late"}))
      << "start ran once only, before the first frame";
}

TEST_F(LifecycleTest, ComponentCreatedDisabledStartsWhenFirstEnabled) {
  Object* o = world.create("o");
  Prefab prefab{"p", [](World& w) {
                  Object* r = w.create("r");
                  r->add<Probe>("q")->setEnabled(false);
                  return r;
                }};
  Object* r = world.instantiate(prefab);
  EXPECT_EQ(g_log, (std::vector<std::string>{"q.awake"}));
  frame();
  EXPECT_EQ(g_log.size(), 1u);
  r->get<Probe>()->setEnabled(true);
  frame();
  EXPECT_EQ(g_log[1], "q.enable");
  EXPECT_EQ(g_log[2], "q.start");
  (void)o;
}

TEST_F(LifecycleTest, DestroyDuringAFrameHappensAtItsEnd) {
  struct Killer : Component {
    Object* target = nullptr;
    void update() override { world().destroy(target); }
  };
  Object* victim = world.create("victim");
  victim->add<Probe>("v");
  Object* k = world.create("killer");
  k->add<Killer>()->target = victim;
  Weak<Object> weak(victim);
  g_log.clear();
  frame();
  // The victim's own frame step still ran (it came first); then it went at the end.
  EXPECT_EQ(g_log.back(), "v.destroy");
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_EQ(world.findByName("victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Object* o = world.create("smoke");
  world.destroy(o, 0.1);
  Weak<Object> weak(o);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_NE(weak.get(), nullptr);
  frame();
  frame();
  EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(LifecycleTest, HierarchyPlacementAndPaths) {
  Object* car = world.create("car");
  Object* body = world.create("Body", car);
  Object* light = world.create("Light", body);
  EXPECT_EQ(car->find("Body/Light"), light);
  EXPECT_EQ(car->find("Body/Nothing"), nullptr);
  car->setPosition(Vec3(0, 0, 10));
  car->setEulerAngles(Vec3(0, 90, 0));
  body->setLocalPosition(Vec3(0, 1, 2));
  // Local z of 2 under a car turned right points along world +x.
  EXPECT_NEAR(body->position().x, 2, 1e-5);
  EXPECT_NEAR(body->position().y, 1, 1e-5);
  EXPECT_NEAR(body->position().z, 10, 1e-5);

  // Re-parenting keeps the world placement, or keeps the local values when asked.
  Object* other = world.create("other");
  other->setPosition(Vec3(5, 0, 0));
  Vec3 before = light->position();
  light->setParent(other, true);
  EXPECT_NEAR(glm::distance(light->position(), before), 0, 1e-4);
  Vec3 local = light->localPosition();
  light->setParent(body, false);
  EXPECT_NEAR(glm::distance(light->localPosition(), local), 0, 1e-6);

  car->translate(Vec3(0, 0, 1));  // along its own forward (+x in the world)
  EXPECT_NEAR(car->position().x, 1, 1e-5);
}

// A child's world position is worked out on its own while its matrix is stale; it must match
// the matrix's last column to the bit whichever way it is asked, and follow every move of the
// child or of any object above it, also when one moves again before anything looked.
TEST_F(LifecycleTest, WorldPositionFollowsEveryMoveAboveAndMatchesTheMatrix) {
  Object* car = world.create("car");
  Object* body = world.create("Body", car);
  Object* light = world.create("Light", body);
  car->setEulerAngles(Vec3(0, 30, 0));
  car->setLocalScale(Vec3(1, 2, 1));
  body->setLocalPosition(Vec3(0.3f, 1, 2));
  light->setLocalPosition(Vec3(-0.7f, 0.2f, 1.9f));
  auto expectSame = [&](const char* after) {
    const Vec3 asked = light->position();               // while the matrix is stale
    const Vec3 fromMatrix = Vec3(light->localToWorld()[3]);
    EXPECT_EQ(asked, fromMatrix) << after;
    EXPECT_EQ(light->position(), fromMatrix) << after;  // and once it is not
  };
  expectSame("the first look");
  const struct {
    const char* move;
    std::function<void()> apply;
  } moves[] = {
      {"the root moved", [&] { car->translate(Vec3(0, 0, 3.1f)); }},
      {"the root moved twice before a look", [&] { car->translate(Vec3(1, 0, 0)); car->rotate(Vec3(0, 7, 0)); }},
      {"the middle moved, then the root", [&] { body->setLocalPosition(Vec3(0, 1.5f, 2)); car->translate(Vec3(0, 0, -2)); }},
      {"the child itself moved", [&] { light->setLocalPosition(Vec3(0.1f, 0.1f, 0.1f)); }},
      {"the middle was scaled", [&] { body->setLocalScale(Vec3(1.5f)); }},
      {"the child was re-parented", [&] { light->setParent(car, true); car->translate(Vec3(0, 0, 1)); }},
  };
  for (const auto& m : moves) {
    light->position();  // looked at in between: the cache is warm when the move comes
    m.apply();
    expectSame(m.move);
  }
}

TEST_F(LifecycleTest, ObjectsKeptAcrossScenesSurviveTheSwitch) {
  world.scenes().add("A", [](World& w) {
    Object* keep = w.create("keeper");
    w.dontDestroyOnLoad(keep);
    w.create("local");
  });
  world.scenes().add("B", [](World& w) { w.create("b-local"); });
  world.loadScene("A");
  EXPECT_NE(world.findByName("local"), nullptr);
  world.loadScene("B");
  EXPECT_NE(world.findByName("keeper"), nullptr);
  EXPECT_EQ(world.findByName("local"), nullptr);
  EXPECT_NE(world.findByName("b-local"), nullptr);
  EXPECT_EQ(world.activeScene(), "B");
}

// A system the world keeps for itself (as physics does): one per world and type, stepped after
// the components' fixed updates, and torn down only once the objects have had their last moments.
class StepCounter : public WorldSystem {
 public:
  explicit StepCounter(World&) {}
  ~StepCounter() override { g_log.push_back("counter.gone"); }
  void fixedStep(World&, float dt) override { g_log.push_back("counter.step " + std::to_string(dt)); }
};

TEST_F(LifecycleTest, AWorldsOwnSystemIsMadeOnceStepsAfterFixedUpdatesAndOutlivesTheObjects) {
  {
    World own;
    own.create("car")->add<Probe>("a");
    StepCounter& counter = own.system<StepCounter>();
    EXPECT_EQ(&own.system<StepCounter>(), &counter);
    EXPECT_NE(&world.system<StepCounter>(), &counter) << "each world has its own";
    g_log.clear();
    own.frame(0.04);  // two fixed steps
    const std::string step = "counter.step " + std::to_string(own.clock().fixedDelta);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.fixed", step, "a.fixed", step, "a.update", "a.late"}));
    g_log.clear();
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "a.destroy", "counter.gone"}));
}

}  // namespace
