// Frame-time percentiles as --stats prints them.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
