// The attract mode on a small title scene: twenty idle seconds start a demo race on the bot,
// any input brings the title back, a crash ends the demo before the game-over screen, and
// the player's profile and choices come through untouched.
#include "content_fixture.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/store/kv_store.h"
#include "engine/ui/automation.h"
#include "engine/ui/canvas.h"
#include "game/race/autopilot/attract_mode.h"
#include "game/race/autopilot/autopilot.h"
#include "game/race/autopilot/demo_profile.h"

namespace content_test {
namespace {

using engine::Input;
using engine::Key;

class AttractTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    engine::Random::seed(42);
    // The title: a marker object and the one component the title scene carries (its demo
    // driven without lapses, so that no crash ends it before the input the test gives).
    world->scenes().add("Title", [](World& w) {
      w.create("TitleMarker");
      w.create("Attract")->add<game::AttractMode>()->driving.lapsesPerMinute = 0;
    });
    world->loadScene("Title");
    frames(1);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  void tapKey(Key k) {
    Input::setKey(k, true);
    frames(1);
    Input::setKey(k, false);
    frames(1);
  }
  game::AttractRun* run() const { return world->findFirst<game::AttractRun>(); }
  bool onTitle() const { return world->activeScene() == "Title" && named("TitleMarker"); }

  // What a demo must leave as it was.
  struct Profile {
    int coins, score0, score1, score2, plays;
    bool tipHS, tipCC, reachedAny;
    bool operator==(const Profile&) const = default;
  };
  Profile profile() const {
    auto* p = game::PlayerManager::Instance;
    bool reached = false;
    for (auto& tier : game::Player::AchievementTiers()) reached |= *tier.flag;
    return {p->Coins(), p->Score0(), p->Score1(), p->Score2(), p->PlayGameNum(), p->FristHS(), p->FristCC(), reached};
  }
};

TEST_F(AttractTest, TwentyIdleSecondsStartADemoRaceOnTheBot) {
  seconds(19);
  EXPECT_TRUE(onTitle());
  tapKey(Key::A);  // somebody is there: the wait starts again
  seconds(19);
  EXPECT_TRUE(onTitle());
  seconds(1.5);
  ASSERT_NE(run(), nullptr);
  EXPECT_EQ(world->activeScene().rfind("Play", 0), 0u) << world->activeScene();
  EXPECT_TRUE(game::DemoProfile::IsOpen());
  ASSERT_TRUE(untilStarted());
  seconds(6);
  EXPECT_GT(car()->CurrentSpeed, 60) << "the bot drives";
  EXPECT_EQ(run()->Bot()->afterCrash, game::Autopilot::AfterCrash::Wait);
  // It says it is a demo, and how to leave it, in front of every screen of the race.
  EXPECT_EQ(engine::ui::textOf(*world, "txtDemo"), std::optional<std::string>("DEMO"));
  EXPECT_EQ(engine::ui::textOf(*world, "txtDemoHint"),
            std::optional<std::string>("Press any key or tap to return to the title"));
  Object* caption = engine::ui::findWidget(*world, "txtDemo");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->activeInHierarchy());
  int front = 0;
  for (auto& o : world->objects())
    if (auto* c = o->destroyed() ? nullptr : o->get<engine::Canvas>(); c && o->name() != "DemoCanvas")
      front = std::max(front, c->sortOrder());
  EXPECT_GT(named("DemoCanvas")->get<engine::Canvas>()->sortOrder(), front);
}

TEST_F(AttractTest, AnyInputBringsTheTitleBackWithTheProfileAsItWas) {
  auto* maps = game::MapManager::Instance;
  auto* cars = game::CarManager::Instance;
  maps->currentMap = maps->mapList[2].get();
  maps->currentMap->type = game::ModeType::Timer;
  cars->currentCar = cars->cars[1].get();
  engine::KeyValueStore* store = engine::KeyValueStore::current();
  game::PlayerManager::Instance->PlayGameNum(1);  // a first run ahead: its reminder still to come
  const Profile before = profile();

  struct Case {
    const char* what;
    std::function<void()> input;
  };
  const Case cases[] = {
      {"a key", [&] { tapKey(Key::Space); }},
      {"a mouse button", [&] {
         Input::setMouseButton(0, true);
         frames(1);
         Input::setMouseButton(0, false);
         frames(1);
       }},
      {"a finger", [&] {
         Input::setTouch(1, engine::Vec2(300, 300), engine::TouchPhase::Began);
         frames(1);
         Input::setTouch(1, engine::Vec2(300, 300), engine::TouchPhase::Ended);
         frames(1);
       }},
      {"the mouse moving", [&] {
         Input::setMousePosition(engine::Vec2(100, 100));
         frames(1);
         Input::setMousePosition(engine::Vec2(160, 130));
         frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seconds(20.5);
    ASSERT_NE(run(), nullptr);
    ASSERT_TRUE(untilStarted());
    seconds(8);  // high speed, overtakes, perhaps a crash: all on the demo's profile
    EXPECT_NE(engine::KeyValueStore::current(), store);
    c.input();
    frames(2);
    EXPECT_TRUE(onTitle());
    EXPECT_EQ(run(), nullptr);
    frames(1);
    EXPECT_EQ(named("DemoCanvas"), nullptr) << "the caption went with the demo";
    EXPECT_FALSE(game::DemoProfile::IsOpen());
    EXPECT_EQ(engine::KeyValueStore::current(), store);
    EXPECT_EQ(profile(), before) << "no coins, no best score, no race counted, no tip used, no tier reached";
    EXPECT_EQ(maps->currentMap, maps->mapList[2].get());
    EXPECT_EQ(maps->currentMap->type, game::ModeType::Timer);
    EXPECT_EQ(cars->currentCar, cars->cars[1].get());
    EXPECT_EQ(engine::Time::scale(), 1);
  }
  // A little jitter of the mouse is nobody.
  seconds(20.5);
  ASSERT_NE(run(), nullptr);
  Input::setMousePosition(Input::mousePosition() + engine::Vec2(2, 1));
  frames(2);
  EXPECT_NE(run(), nullptr);
}

TEST_F(AttractTest, ACrashEndsTheDemoBeforeTheGameOverScreen) {
  const Profile before = profile();
  seconds(20.5);
  ASSERT_NE(run(), nullptr);
  ASSERT_TRUE(untilStarted());
  seconds(2);
  game::GameMgr::Instance->over = true;
  rules()->CarCollisionOver(nullptr);
  seconds(1);
  EXPECT_NE(run(), nullptr) << "the crash plays on a moment";
  seconds(1);
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(profile(), before) << "nothing was credited or recorded";
  EXPECT_EQ(engine::Time::scale(), 1);
}

TEST_F(AttractTest, EachDemoPlaysTheNextMapAndMode) {
  const game::AttractRun::Demo first = game::AttractRun::Next();
  seconds(20.5);
  ASSERT_NE(run(), nullptr);
  EXPECT_EQ(world->activeScene(), "Play" + std::to_string(first.map));
  EXPECT_EQ(game::MapManager::Instance->currentMap->type, first.mode);
  tapKey(Key::Return);
  ASSERT_TRUE(onTitle());
  const game::AttractRun::Demo second = game::AttractRun::Next();
  EXPECT_TRUE(second.map != first.map || second.mode != first.mode);
  seconds(20.5);
  EXPECT_EQ(world->activeScene(), "Play" + std::to_string(second.map));
}

}  // namespace
}  // namespace content_test
