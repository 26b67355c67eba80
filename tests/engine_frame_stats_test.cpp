// Frame-time percentiles as --stats prints them, and where each frame's time went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_phases.h"
#include "engine/core/frame_stats.h"

namespace {

using engine::FrameStats;

// Nearest rank picks a real sample and never interpolates: over 100 sorted frames, p99 is the 99th
// smallest.
TEST(FrameStats, PercentilesAreNearestRankOfTheFrameTimes) {
  struct Case {
    const char* name;
    std::vector<double> ms;
    double p50, p90, p99, max, mean;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // added out of order
  std::vector<double> oneSlow(99, 10.0);
  // The mean is (99 * 10 + 50) / 100 = 10.4, while rank 99 is still a 10, so only max shows the
  // hitch.
  oneSlow.push_back(50);
  const Case cases[] = {
      {"one frame", {16}, 16, 16, 16, 16, 16},
      {"1..100 ms", hundred, 50, 90, 99, 100, 50.5},
      {"one hitch in a hundred", oneSlow, 10, 10, 10, 50, 10.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameStats stats;
    for (double ms : c.ms) stats.add(ms);
    FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_DOUBLE_EQ(s.p50, c.p50);
    EXPECT_DOUBLE_EQ(s.p90, c.p90);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.max, c.max);
    // The mean comes from a sum and may round; the percentiles are samples and must match.
    EXPECT_NEAR(s.mean, c.mean, 1e-9);
  }
}

TEST(FrameStats, NoFramesGiveZerosNotACrash) {
  FrameStats stats;
  FrameStats::Summary s = stats.summary();
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.p99, 0);
  // An empty summary must still format as text with its zero count.
  EXPECT_NE(FrameStats::format(s).find("frames 0"), std::string::npos);
}

// A frame's phases on a clock the test moves by hand: each mark gives the time since the mark
// before to its phase, the rest of a frame goes to "loop", and the frames add up to the run.
class FramePhasesTest : public ::testing::Test {
 protected:
  double now = 0;
  engine::FramePhases phases{[this] { return now; }};

  // One frame: the time spent before each mark, then `rest` after the last.
  void frame(double gameSeconds, const std::vector<std::pair<const char*, double>>& marks, double rest = 0) {
    phases.beginFrame(gameSeconds);
    for (const auto& [name, ms] : marks) {
      now += ms;
      phases.lap(name);
    }
    now += rest;
  }
  const engine::FramePhases::Phase& phase(const std::string& name) {
    static engine::FramePhases::Phase none{"", {}};
    summary = phases.summary();
    for (const auto& p : summary)
      if (name == p.name) return p;
    return none;
  }
  std::vector<engine::FramePhases::Phase> summary;
};

TEST_F(FramePhasesTest, EachPhaseGetsTheTimeUpToItsMarkAndTheRestIsTheLoops) {
  frame(0.0, {{"update", 1}, {"draw", 10}}, 0.5);
  frame(0.1, {{"update", 2}, {"draw", 12}, {"update", 1}}, 0.5);  // a phase marked twice adds up
  phases.endFrame();
  EXPECT_EQ(phase("update").ms.frames, 2u);
  EXPECT_DOUBLE_EQ(phase("update").ms.mean, 2.0);
  EXPECT_DOUBLE_EQ(phase("update").ms.max, 3.0);
  EXPECT_DOUBLE_EQ(phase("draw").ms.mean, 11.0);
  EXPECT_DOUBLE_EQ(phase("loop").ms.mean, 0.5);
  // The phases in the order they were first marked.
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_STREQ(summary[0].name, "update");
  EXPECT_STREQ(summary[2].name, "loop");
  // The slowest frame is the second, with its phases.
  ASSERT_EQ(phases.slowest().size(), 2u);
  EXPECT_DOUBLE_EQ(phases.slowest()[0].ms, 15.5);
  EXPECT_DOUBLE_EQ(phases.slowest()[0].gameSeconds, 0.1);
  EXPECT_DOUBLE_EQ(phases.slowest()[0].phaseMs[0], 3.0);
}

TEST_F(FramePhasesTest, APhaseFirstMarkedLateTookNothingBeforeAndAnAbandonedFrameCountsNot) {
  for (int i = 0; i < 99; ++i) frame(i / 60.0, {{"draw", 10}});
  frame(2.0, {{"draw", 10}, {"scene changes", 200}});  // one hitch
  phases.beginFrame(2.1);
  now += 1000;
  phases.abandonFrame();  // the world never ran this one
  phases.endFrame();
  const auto& hitch = phase("scene changes").ms;
  EXPECT_EQ(hitch.frames, 100u);
  EXPECT_DOUBLE_EQ(hitch.p50, 0.0);
  EXPECT_DOUBLE_EQ(hitch.max, 200.0);
  EXPECT_DOUBLE_EQ(hitch.mean, 2.0);
  // Percentiles read off steps of 2 %: within 2 % above the true figure.
  const auto& draw = phase("draw").ms;
  EXPECT_GE(draw.p99, 10.0);
  EXPECT_LE(draw.p99, 10.2);
  EXPECT_DOUBLE_EQ(phases.slowest()[0].ms, 210.0);
  EXPECT_EQ(phases.slowest().size(), engine::FramePhases::kSlowestKept);
  // The report names the hitch's phase.
  EXPECT_NE(phases.format().find("slow frame 210.00 ms at 2.00 s:  draw 10.00  scene changes 200.00"),
            std::string::npos);
}

}  // namespace
