// The render scale: the scale chosen wins over the automatic one, both stay within the range
// the renderer can draw, and the picture's sides are whole pixels of at least one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/render_scale.h"

namespace {

using engine::RenderScale;

class RenderScaleTest : public ::testing::Test {
 protected:
  // The setters are static, so what one test sets would still hold in the next. Each test
  // therefore ends by dropping both choices and putting the automatic scale back to 1 and
  // automatic dynamic resolution to off.
  void TearDown() override {
    RenderScale::choose(std::nullopt);
    RenderScale::setAutomatic(1.0f);
    RenderScale::chooseDynamic(std::nullopt);
    RenderScale::setDynamicAutomatic(false);
  }
};

TEST_F(RenderScaleTest, DynamicResolutionChosenWinsOverTheGLsAnswer) {
  struct Case {
    bool automatic;
    std::optional<bool> chosen;
    bool dynamic;
  };
  // An empty choice lets the automatic answer through. A chosen false is still a choice: {true,
  // false, false} fails if the code only asks whether the chosen value is true.
  const Case cases[] = {
      {true, std::nullopt, true}, {false, std::nullopt, false}, {true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    RenderScale::setDynamicAutomatic(c.automatic);
    RenderScale::chooseDynamic(c.chosen);
    EXPECT_EQ(RenderScale::dynamic(), c.dynamic) << c.automatic;
  }
}

TEST_F(RenderScaleTest, ChosenScaleWinsUntilDropped) {
  RenderScale::setAutomatic(RenderScale::kSoftware);
  EXPECT_FLOAT_EQ(RenderScale::current(), RenderScale::kSoftware);
  RenderScale::choose(0.9f);
  EXPECT_FLOAT_EQ(RenderScale::current(), 0.9f);
  RenderScale::setAutomatic(1.0f);  // a new GL does not undo the player's choice
  EXPECT_FLOAT_EQ(RenderScale::current(), 0.9f);
  // What shows now is the 1.0 set while the choice was in force, not the software scale from
  // before it.
  RenderScale::choose(std::nullopt);
  EXPECT_FLOAT_EQ(RenderScale::current(), 1.0f);
}

TEST_F(RenderScaleTest, ScalesOutsideTheRangeAreClamped) {
  struct Case {
    float asked, got;
  };
  // NaN and infinity are expected as 1, so infinity is not treated as a large number to clamp.
  const Case cases[] = {{0.1f, RenderScale::kMin},
                        {2.0f, RenderScale::kMax},
                        {-1.0f, RenderScale::kMin},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {0.75f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    RenderScale::choose(c.asked);
    EXPECT_FLOAT_EQ(RenderScale::current(), c.got);
    // With the choice still in place it would win, and the automatic scale set next would go
    // unchecked.
    RenderScale::choose(std::nullopt);
    RenderScale::setAutomatic(c.asked);
    EXPECT_FLOAT_EQ(RenderScale::current(), c.got);
  }
}

TEST_F(RenderScaleTest, PictureSidesAreWholePixelsWithinTheScreen) {
  struct Case {
    int screen;
    float scale;
    int side;
  };
  // Halves round up: 721 at 0.5 is 360.5, so 361, and 1 at 0.5 stays 1. A side of 0 stays 0, and a
  // scale of 3 does not exceed the screen.
  const Case cases[] = {{1280, 1.0f, 1280}, {1280, 0.75f, 960}, {720, 0.75f, 540}, {721, 0.5f, 361},
                        {1, 0.5f, 1},       {0, 0.75f, 0},      {1280, 3.0f, 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " at " << c.scale);
    EXPECT_EQ(RenderScale::scaledSide(c.screen, c.scale), c.side);
  }
}

}  // namespace
