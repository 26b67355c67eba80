// The autopilot in the game's own races: it drives through the player's controls only while
// they are on screen, reads and closes the first-time prompts, and takes the game-over
// screen's choices.
#include <cmath>

#include "content_fixture.h"
#include "engine/core/random.h"
#include "game/race/autopilot/autopilot.h"
#include "game/screens/race/game_view_presenter.h"
#include "game/screens/race/over_view_presenter.h"
#include "platform/desktop_ad_network.h"

namespace content_test {
namespace {

class AutopilotTest : public ContentTest {
 protected:
  game::Autopilot* bot = nullptr;

  void SetUp() override {
    ContentTest::SetUp();
    engine::Random::seed(42);
    platform::DesktopAdNetwork::instance().setVideoSeconds(0.5);
  }
  void TearDown() override {
    platform::DesktopAdNetwork::instance().reset();
    ContentTest::TearDown();
  }
  // The bot on an object of its own that outlives the race scene, as the app makes it.
  void addBot(game::Autopilot::AfterCrash afterCrash = game::Autopilot::AfterCrash::Wait) {
    Object* o = world->create("Autopilot");
    world->dontDestroyOnLoad(o);
    bot = o->add<game::Autopilot>();
    bot->seed = 42;
    bot->afterCrash = afterCrash;
  }
  void seconds(double s) { frames(static_cast<int>(s * 60)); }
};

TEST_F(AutopilotTest, DrivesTheRaceThroughTheArrowButtonsAndPedals) {
  race(0);
  addBot();
  bot->style.lapsesPerMinute = 0;  // its driving, not its lapses
  ASSERT_TRUE(untilStarted());
  const float startZ = car()->object().position().z;
  float leastX = 1e9f, mostX = -1e9f, fastest = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    world->frame(1.0 / 60);
    if (game::GameMgr::Instance->over) break;
    const float x = car()->object().position().x;
    leastX = std::min(leastX, x);
    mostX = std::max(mostX, x);
    fastest = std::max(fastest, car()->CurrentSpeed);
  }
  EXPECT_TRUE(game::InputSystem::Instance->ArrowsActive()) << "the arrow layout is its steering";
  EXPECT_GT(fastest, game::GameMgr::HighSpeed) << "it gets above 100 km/h";
  EXPECT_GT(car()->object().position().z - startZ, 500) << "forty seconds of driving";
  EXPECT_GT(mostX - leastX, 3) << "it changed lanes";
  EXPECT_GT(leastX, -6.5f);
  EXPECT_LT(mostX, 6.5f) << "and stayed on the road";
}

TEST_F(AutopilotTest, KeepsItsHandsOffWhileTheControlsAreHidden) {
  race(0);
  addBot();
  ASSERT_TRUE(untilStarted());
  seconds(2);
  ASSERT_GT(game::InputSystem::Instance->MotorInput(), 0) << "throttle on";
  // The pause screen is up (the game frozen, the controls hidden): nothing is pressed.
  game::PauseViewPresenter::Instance->Pause();
  seconds(1);
  EXPECT_EQ(game::InputSystem::Instance->MotorInput(), 0);
  EXPECT_FALSE(game::InputSystem::Instance->left || game::InputSystem::Instance->right);
  game::PauseViewPresenter::Instance->Resume();
  seconds(0.5);
  EXPECT_GT(game::InputSystem::Instance->MotorInput(), 0) << "back on the pedal when they show";
}

TEST_F(AutopilotTest, ReadsAndClosesTheReminderAndTheFirstTimeTips) {
  game::PauseViewPresenter::showTips = true;
  game::PlayerManager::Instance->PlayGameNum(1);  // the very first race: the reminder shows
  race(0);
  addBot();
  // Each prompt stays on screen as long as the bot reads it (each page), no longer.
  double open = 0, longest = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    world->frame(1.0 / 60);
    const bool prompt = !world->findAll<game::FristTs>().empty() || !world->findAll<game::FristReminder>().empty();
    open = prompt ? open + 1.0 / 60 : 0;
    longest = std::max(longest, open);
  }
  EXPECT_GE(bot->promptsClosed(), 3) << "both reminder pages and at least the high-speed tip";
  EXPECT_FALSE(game::PlayerManager::Instance->FristHS()) << "the high-speed tip was shown";
  EXPECT_GT(longest, bot->readingSeconds - 0.1) << "read before it is closed";
  EXPECT_LT(longest, 2 * bot->readingSeconds + 0.3) << "the reminder's two pages, read one after the other";
}

TEST_F(AutopilotTest, ContinuesThroughTheVideoOrRestartsAfterACrash) {
  struct Case {
    game::Autopilot::AfterCrash choice;
    bool continued;
  };
  for (const Case& c : {Case{game::Autopilot::AfterCrash::Continue, true}, Case{game::Autopilot::AfterCrash::Restart, false}}) {
    SCOPED_TRACE(c.continued ? "continue" : "restart");
    race(0);
    if (!bot) addBot();
    bot->afterCrash = c.choice;
    ASSERT_TRUE(untilStarted());
    rules()->miss = 777;  // marks this run
    // A crash, as a contact at speed makes it.
    game::GameMgr::Instance->over = true;
    rules()->CarCollisionOver(nullptr);
    const int continues = bot->continues(), restarts = bot->restarts();
    for (int i = 0; i < 60 * 15; ++i) {
      world->frame(1.0 / 60);
      const bool racing = rules() && rules()->start && engine::Time::scale() == 1 && !game::GameMgr::Instance->over;
      if (racing && (bot->restarts() > restarts || bot->continues() > continues)) break;
    }
    ASSERT_NE(rules(), nullptr);
    EXPECT_FALSE(game::GameMgr::Instance->over) << "racing again";
    EXPECT_TRUE(rules()->start);
    EXPECT_EQ(rules()->miss == 777, c.continued) << "a continue keeps the run, a restart makes a new one";
    EXPECT_EQ(bot->continues() - continues, c.continued ? 1 : 0);
    EXPECT_EQ(bot->restarts() - restarts, c.continued ? 0 : 1);
  }
}

}  // namespace
}  // namespace content_test
