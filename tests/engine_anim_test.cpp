// Curves and the animation player.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/math/curve.h"

using namespace engine;

TEST(CurveTest, PassesThroughItsKeysAndHoldsOutside) {
  // A bounce over 0..1 that starts and ends at rest.
  AnimationCurve bounce = AnimationCurve::smooth({{0, 0}, {0.3f, 0.08f}, {1, 0}});
  // The cubic must hit its keys exactly, since the float comparisons here leave only a few units
  // of rounding.
  EXPECT_FLOAT_EQ(bounce.evaluate(0), 0);
  EXPECT_FLOAT_EQ(bounce.evaluate(0.3f), 0.08f);
  EXPECT_FLOAT_EQ(bounce.evaluate(1), 0);
  // Times past either end take the value of the nearest end key, here 0 on both sides.
  EXPECT_FLOAT_EQ(bounce.evaluate(2), 0);
  EXPECT_FLOAT_EQ(bounce.evaluate(-1), 0);
  EXPECT_GT(bounce.evaluate(0.15f), 0);
  // A straight line from (0, 2) to (1, 4): a quarter of the way along gives 2 + 0.25 * 2 = 2.5.
  EXPECT_NEAR(AnimationCurve::linear(0, 2, 1, 4).evaluate(0.25f), 2.5f, 1e-5);
}

TEST(AnimatorTest, TransitionsFollowParametersAndBlend) {
  World world;
  auto* anim = world.create("hands")->add<Animator>();
  float pose = 0;
  // Each pose callback mixes its own value over what pose already holds, so weight 1 replaces it
  // outright and a smaller weight keeps part of the earlier value.
  anim->addState({"Drive", 1, true, [&](Animator& a, float, float w) { pose = pose * (1 - w) + a.getFloat("steer") * w; }});
  anim->addState({"Shift", 0.5f, false, [&](Animator&, float t, float w) { pose = pose * (1 - w) + (10 + t) * w; }});
  // A blend time of 0 gives the new state full weight in the very step that switches.
  anim->addTransition({"Drive", "Shift", [](const Animator& a) { return a.getBool("shiftgear"); }, 0.0f});
  anim->addTransition({"Shift", "Drive", [](const Animator& a) { return !a.getBool("shiftgear"); }, 0.2f});
  EXPECT_EQ(anim->currentState(), "Drive");
  anim->setFloat("steer", 0.5f);
  anim->step(0.1f);
  EXPECT_FLOAT_EQ(pose, 0.5f);
  anim->setBool("shiftgear", true);
  anim->step(0.1f);
  EXPECT_EQ(anim->currentState(), "Shift");
  // The entered clip has already advanced by this step, so t is 0.1 and the pose is 10 + 0.1.
  EXPECT_NEAR(pose, 10.1f, 1e-5);
  // Shift lasts 0.5, so its time stops there instead of wrapping, and the pose stays at 10 + 0.5.
  anim->step(1.0f);
  EXPECT_NEAR(pose, 10.5f, 1e-5) << "a clip that does not loop holds its end";
  anim->setBool("shiftgear", false);
  anim->step(0.1f);  // half way through the cross-fade back
  // The target state is current as soon as the fade begins, while the pose still lies between 0.5
  // and 10.5.
  EXPECT_EQ(anim->currentState(), "Drive");
  EXPECT_GT(pose, 0.5f);
  EXPECT_LT(pose, 10.5f);
  anim->step(0.1f);
  // The fade of 0.2 is due to end on the step before; this one keeps float rounding in the summed
  // time from mattering.
  anim->step(0.1f);
  EXPECT_FLOAT_EQ(pose, 0.5f);
}

// In a world nobody sees, a cosmetic animation still runs its states (game code may ask which
// one it is in) but poses nothing; any other animation poses as ever.
TEST(AnimatorTest, CosmeticAnimationsRunTheirStatesButPoseNothingUnseen) {
  const struct {
    bool presented, cosmetic, poses;
  } cases[] = {{true, true, true}, {false, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    World world;
    world.setPresented(c.presented);
    auto* anim = world.create("hands")->add<Animator>();
    anim->cosmetic = c.cosmetic;
    int posed = 0;
    // Both states raise the same counter, so a pose from either one shows up.
    anim->addState({"Steer", 1, true, [&](Animator&, float, float) { ++posed; }});
    anim->addState({"Shift", 1, true, [&](Animator&, float, float) { ++posed; }});
    anim->addTransition({"Steer", "Shift", [](const Animator& a) { return a.getBool("shift"); }, 0.1f});
    anim->step(0.05f);
    anim->setBool("shift", true);
    anim->step(0.05f);
    EXPECT_EQ(anim->currentState(), "Shift") << "presented " << c.presented << ", cosmetic " << c.cosmetic;
    // Only whether anything was posed matters, not how often, as a cross-fade may call both states
    // in one step.
    EXPECT_EQ(posed > 0, c.poses) << "presented " << c.presented << ", cosmetic " << c.cosmetic;
  }
}
