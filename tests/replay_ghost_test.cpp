// The ghost of the best run: with the setting on, in the Timer and One modes, the run kept as
// the best of its map and mode drives along its path in its own time, with nothing traffic
// could meet; without the setting, in the other modes and in a replay there is none.
#include "content_fixture.h"
#include "game/content/car_styles.h"
#include "engine/physics/box_collider.h"
#include "game/profile/car_manager.h"
#include "game/profile/set_manager.h"
#include "game/race/replay/ghost_car.h"
#include "game/race/replay/replay_run.h"
#include "game/race/replay/replay_shelf.h"
#include "test_support/temp_folder.h"

namespace content_test {
namespace {

using game::ModeType;

class GhostTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    game::ReplayShelf::folder = shelf.path();
  }
  void TearDown() override {
    game::ReplayShelf::folder.clear();
    ContentTest::TearDown();
  }

  // A best run kept for the map and mode: a path along the far right lane at 4 m/s.
  game::RunTape keepBest(int map, ModeType mode) {
    game::RunTape t;
    t.setup.map = map;
    t.setup.mode = static_cast<int>(mode);
    t.end.reason = game::RunEnd::Reason::Crash;
    t.end.step = 5000;
    t.end.record.score = 100;
    for (int i = 0; i < 1000; ++i) t.path.points.push_back({kFarRight, 0.4f * static_cast<float>(i)});
    EXPECT_TRUE(game::ReplayShelf::Write(game::ReplayShelf::BestFile(map, static_cast<int>(mode)), t));
    return t;
  }
  void ghostSetting(bool on) { game::SetManager::Instance->set.Ghost(on); }
  game::GhostCar* ghost() const { return world->findFirst<game::GhostCar>(); }

  static constexpr float kFarRight = 5.25f;
  test_support::TempFolder shelf{"highway-ghost"};
};

TEST_F(GhostTest, TheBestRunDrivesAlongItsPathInItsOwnTimeTouchingNothing) {
  ghostSetting(true);
  keepBest(1, ModeType::Timer);
  for (int carId : {0, game::content::kMotorcycleId}) {
    SCOPED_TRACE("car " + std::to_string(carId));
    race(1, ModeType::Timer, carId);
    ASSERT_TRUE(untilStarted());
    frames(30);
    ASSERT_TRUE(ghost());
    ASSERT_TRUE(ghost()->Shown());
    Object* body = named("GhostBody");
    ASSERT_TRUE(body);
    EXPECT_GT(body->children().size(), 2u) << "a copy of the car's outside";
    EXPECT_TRUE(body->getAllInChildren<engine::BoxCollider>(true).empty()) << "nothing traffic could meet";
    EXPECT_FLOAT_EQ(body->position().x, kFarRight) << "in the lane its path keeps, not the player's";
    // Two seconds of physics steps: 8 m along its path (at 4 m/s), whatever the player does.
    const float z0 = body->position().z;
    const uint64_t s0 = world->clock().fixedSteps;
    frames(120);
    const float seconds = static_cast<float>(world->clock().fixedSteps - s0) * world->clock().fixedDelta;
    EXPECT_NEAR(body->position().z - z0, 4 * seconds, 0.05f);
  }
}

TEST_F(GhostTest, NoGhostWithoutTheSettingInTheOtherModesOrInAReplay) {
  struct Case {
    const char* what;
    bool setting;
    ModeType mode;
    bool replay;
  };
  for (const Case& c :
       {Case{"the setting off", false, ModeType::One, false}, Case{"the two-way mode", true, ModeType::Two, false},
        Case{"the no-limits mode", true, ModeType::No, false}, Case{"a replay", true, ModeType::One, true}}) {
    SCOPED_TRACE(c.what);
    ghostSetting(c.setting);
    game::RunTape best = keepBest(2, c.mode);
    if (c.replay) {
      best.setup.car = 0;
      best.setup.figures = {};
      const game::Car& car = *game::CarManager::Instance->cars[0];
      const game::CarFigure figures[] = {game::CarFigure::Speed, game::CarFigure::Acc, game::CarFigure::Brake,
                                         game::CarFigure::Fuel};
      for (size_t i = 0; i < 4; ++i) best.setup.figures[i] = car.Value(figures[i], 0);
      std::string problem;
      ASSERT_TRUE(game::ReplayRun::Begin(*world, std::make_shared<const game::RunTape>(best), &problem)) << problem;
      frames(2);
    } else {
      race(2, c.mode, 0);
    }
    frames(60 * 8);
    EXPECT_FALSE(ghost() && ghost()->Shown());
    EXPECT_FALSE(named("GhostBody"));
    if (game::ReplayRun* run = game::ReplayRun::Current()) run->Finish("Start");
    frames(1);
  }
}

}  // namespace
}  // namespace content_test
