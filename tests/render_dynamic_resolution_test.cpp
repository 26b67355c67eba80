// Dynamic resolution: the scale the frames' times choose, frame after frame, from tables of
// frame-time sequences (no clock: the times are the test's).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/dynamic_resolution.h"

namespace {

using engine::DynamicResolution;

constexpr double kBudget = 1000.0 / 60.0;
constexpr int W = DynamicResolution::kWindow;

// `frames` frames of `ms` each (busy for all of it unless `busy` is given), under `ceiling`.
struct Stretch {
  int frames;
  double ms;
  double busy = -1;
  float ceiling = 0.75f;
};

// The scale after each stretch, and how many times it changed on the way.
struct Trace {
  std::vector<float> after;
  int changes = 0;
};

Trace run(const std::vector<Stretch>& stretches) {
  DynamicResolution dyn(kBudget, 0.5f);
  Trace t;
  float last = stretches.empty() ? 0 : dyn.scale(stretches.front().ceiling);
  for (const Stretch& s : stretches) {
    for (int i = 0; i < s.frames; ++i) {
      const float now = dyn.next(s.ms, s.busy < 0 ? s.ms : s.busy, s.ceiling);
      if (now != last) ++t.changes;
      last = now;
    }
    t.after.push_back(last);
  }
  return t;
}

TEST(DynamicResolution, FrameTimeSequencesChooseTheseScales) {
  struct Case {
    const char* name;
    std::vector<Stretch> stretches;
    std::vector<float> after;  // the scale after each stretch
  };
  const Case cases[] = {
      {"fast frames stay at the ceiling", {{20 * W, 8}}, {0.75f}},
      {"slow frames wait for the window's end, then drop as far as the pixels say",
       {{W - 1, 25}, {1, 25}},
       {0.75f, 0.55f}},  // 0.75 * sqrt(0.95 * 16.7 / 25) = 0.597, down onto the steps
      {"a little too slow drops one step", {{W, 18}}, {0.70f}},
      {"just in budget holds", {{20 * W, 17}}, {0.75f}},
      {"never below the floor", {{20 * W, 100}}, {0.5f}},
      {"room to spare climbs a step each four windows, up to the ceiling and no further",
       {{W, 25}, {4 * W, 8}, {4 * W, 8}, {40 * W, 8}},
       {0.55f, 0.60f, 0.65f, 0.75f}},
      {"frames that fit but would not fit a step larger hold",
       {{W, 25}, {40 * W, 13}},  // 13 * (0.6 / 0.55)^2 = 15.5, over 0.85 of the budget
       {0.55f, 0.55f}},
      {"late frames of short work (a wait for the display, a GL working on) drop a step a window",
       {{W, 33.3, 12}, {W, 33.3, 12}},
       {0.70f, 0.65f}},
      {"late frames of long work drop as far as the work's pixels say", {{W, 33.3, 25}}, {0.55f}},
      {"waiting for the display does not hide room to spare", {{W, 25}, {4 * W, 16.7, 6}}, {0.55f, 0.60f}},
      {"a lowered ceiling holds at once; a raised one is climbed in steps",
       {{10 * W, 8, -1, 0.75f}, {1, 8, -1, 0.6f}, {4 * W, 8, -1, 1.0f}, {40 * W, 8, -1, 1.0f}},
       {0.75f, 0.6f, 0.65f, 1.0f}},
      {"a ceiling under the floor is kept", {{10 * W, 100, -1, 0.45f}}, {0.45f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trace t = run(c.stretches);
    ASSERT_EQ(t.after.size(), c.after.size());
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_NEAR(t.after[i], c.after[i], 1e-4) << "after stretch " << i;
  }
}

TEST(DynamicResolution, HitchesUnderAQuarterOfAWindowDoNotMoveTheScale) {
  struct Case {
    int slowFrames;  // of each window, 200 ms each; the others take 16 ms
    float after;     // the scale after ten windows
  };
  const Case cases[] = {{0, 0.75f}, {1, 0.75f}, {7, 0.75f}, {8, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slowFrames);
    DynamicResolution dyn(kBudget, 0.5f);
    float scale = 0;
    for (int i = 0; i < 10 * W; ++i) scale = dyn.next(i % W < c.slowFrames ? 200.0 : 16.0, 16.0, 0.75f);
    EXPECT_NEAR(scale, c.after, 1e-4);
  }
}

// A GL that slows down sharply above a scale (its caches overflow, say): a rise over the edge
// is taken back to the scale that held, and each time the next try waits twice as long, so the
// edge is tried a few times in two minutes, not every couple of seconds.
TEST(DynamicResolution, ARiseTakenBackWaitsTwiceAsLongBeforeTheNextTry) {
  const std::function<double(float)> frameAt = [](float scale) { return scale <= 0.651f ? 10.0 : 25.0; };
  DynamicResolution dyn(kBudget, 0.5f);
  float scale = dyn.scale(1.0f);
  std::vector<int> triesTakenBack;  // frames at which a rise to the edge was taken back
  int framesOverBudget = 0;
  for (int i = 0; i < 120 * 60; ++i) {
    const double ms = frameAt(scale);
    if (ms > kBudget) ++framesOverBudget;
    const float next = dyn.next(ms, ms, 1.0f);
    if (next < scale && scale > 0.69f && scale < 0.71f) {
      triesTakenBack.push_back(i);
      EXPECT_NEAR(next, 0.65f, 1e-4) << "back to the scale that held";
    }
    scale = next;
  }
  ASSERT_GE(triesTakenBack.size(), 3u);
  EXPECT_LE(triesTakenBack.size(), 6u);
  for (size_t k = 2; k < triesTakenBack.size(); ++k)
    EXPECT_GE(triesTakenBack[k] - triesTakenBack[k - 1], 2 * (triesTakenBack[k - 1] - triesTakenBack[k - 2]) - W);
  EXPECT_LT(framesOverBudget, 120 * 60 / 20) << "under 5 % of the frames over the budget";
}

TEST(DynamicResolution, TimesThatAreNotTimesCountAsNothing) {
  DynamicResolution dyn(kBudget, 0.5f);
  float scale = 0;
  for (int i = 0; i < 4 * W; ++i) scale = dyn.next(i % 2 ? -5.0 : std::numeric_limits<double>::quiet_NaN(), 1e9, 0.75f);
  EXPECT_NEAR(scale, 0.75f, 1e-4);
}

}  // namespace
