// Routines and time: waits in game and real time, the frozen game, nesting and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Steps a World frame by frame and checks when routines started on a host component run, resume
// and end. startRoutine() runs a routine to its first wait; later resumptions come from frames(),
// so expected counts and log entries depend on how many frames have passed. Time's scale separates
// game waits and fixed steps from real-time waits. The last checks tie a routine's life to its
// object being active.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  World world;
  Host* host = world.create("host")->add<Host>();
  std::vector<std::string> log;
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenResumesLater) {
  // The lambda has a name because a coroutine reaches its captures through the closure object,
  // which must outlive the last resume; calling a temporary lambda here would leave log dangling.
  auto r = [&]() -> Routine {
    log.push_back("begin");
    co_await nextFrame();
    log.push_back("next");
    co_await waitSeconds(0.5);
    log.push_back("half second");
  };
  host->startRoutine(r());
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  frames(1);
  EXPECT_EQ(log.back(), "next");
  frames(29);  // 0.483 s of game time since the wait began
  EXPECT_EQ(log.size(), 2u);
  // 30 frames of 1/60 s add up to 0.5 s only up to rounding, so the second frame is slack.
  frames(2);
  EXPECT_EQ(log.back(), "half second");
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealOnes) {
  int game = 0, real = 0;
  auto g = [&]() -> Routine {
    co_await waitSeconds(0.1);
    ++game;
  };
  auto r = [&]() -> Routine {
    co_await waitRealSeconds(0.1);
    ++real;
  };
  int fixedSteps = 0;
  struct Stepper : Component {
    int* n;
    void fixedUpdate() override { ++*n; }
  };
  world.create("s")->add<Stepper>()->n = &fixedSteps;
  host->startRoutine(g());
  host->startRoutine(r());
  Time::setScale(0);
  double before = Time::time();
  frames(30);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(fixedSteps, 0) << "no physics steps while frozen";
  EXPECT_DOUBLE_EQ(Time::time(), before);
  EXPECT_GT(Time::unscaledTime(), 0.4);
  Time::setScale(1);
  // Seven frames give 0.117 s of game time, past the 0.1 s wait; six would land right on the edge.
  frames(7);
  EXPECT_EQ(game, 1);
  EXPECT_GT(fixedSteps, 0);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
  bool flag = false;
  auto inner = [&]() -> Routine {
    log.push_back("inner begin");
    co_await waitUntil([&] { return flag; });
    log.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    log.push_back("outer after inner");
  };
  host->startRoutine(outer());
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner begin"}));
  flag = true;
  // One frame is enough for both: the end of inner resumes outer in the same frame.
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"inner begin", "inner end", "outer after inner"}));
}

TEST_F(RoutineTest, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  int ticks = 0;
  auto loop = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  };
  host->startRoutine(loop());
  frames(2);
  // One pass at the start plus one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->object().setActive(false);
  host->object().setActive(true);
  frames(2);
  EXPECT_EQ(ticks, 3) << "deactivation ends the routine for good";
  EXPECT_EQ(host->startRoutine(loop()) != 0, true);
  world.destroy(&host->object());
  frames(2);
  // The restarted routine made its first pass inside startRoutine(), 3 to 4, before the object was
  // destroyed.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
  auto self = [&]() -> Routine {
    co_await nextFrame();
    host->object().setActive(false);
    log.push_back("still here");  // the frame is freed only after it suspends or ends
  };
  host->startRoutine(self());
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"still here"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
  host->object().setActive(false);
  auto r = [&]() -> Routine {
    log.push_back("ran");
    // Without a co_ keyword the lambda would not be a coroutine.
    co_return;
  };
  EXPECT_EQ(host->startRoutine(r()), 0u);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, FixedStepsFollowGameTime) {
  int steps = 0;
  struct Stepper : Component {
    int* n;
    void fixedUpdate() override {
      ++*n;
      EXPECT_FLOAT_EQ(Time::delta(), 0.02f);
    }
  };
  world.create("s")->add<Stepper>()->n = &steps;
  frames(60);  // one second at 60 frames a second: 50 steps of 0.02 s
  EXPECT_EQ(steps, 50);
  Time::setScale(0.5f);
  frames(60);
  // At half scale the second 60 frames are 0.5 s of game time: 25 more steps on top of 50.
  EXPECT_EQ(steps, 75);
}

}  // namespace
