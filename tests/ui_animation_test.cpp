// The tween toolkit: each tween's frame-by-frame course, its wait, the frozen game, the
// upward-only number roll, the tip pop-up that ignores a second call, and the shake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/ui/ui_animation.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::Vec4;
using game::UIAnimation;

// Owns a bare world with the toolkit and one target. The members are initialised in the order they
// are declared, so world has to stay above the two that are created in it.
class UIAnimationTest : public ::testing::Test {
 protected:
  engine::World world;
  UIAnimation* anim = world.create("UIAnimation")->add<UIAnimation>();
  Object* target = world.create("target");

  // The time scale is global and outlives the world, so it is restored here to keep a frozen clock
  // from reaching the next test.
  void TearDown() override { engine::Time::setScale(1); }
  // The target's turn about y, in -180..180.
  float yaw() const { return engine::deltaAngle(0, target->localEulerAngles().y); }
  // Frames of 0.02 s (50 a second).
  void frames(int n) {
    // The frame counts in the tests rest on this fixed step: a tween of 0.2 s takes 10 steps, and
    // a wait of 0.1 s takes 5 frames.
    for (int i = 0; i < n; ++i) world.frame(0.02);
  }
};

TEST_F(UIAnimationTest, APositionTweenStepsEveryFrameAfterItsWaitAndEndsExactlyAtItsEnd) {
  // -5 is neither the start nor the end of the tween, so a jump to from during the wait would be
  // seen.
  target->setLocalPosition(Vec3(-5, 0, 0));
  anim->TransfromPosition(target, Vec3(0), Vec3(100, 0, 0), 0.2f, 0);
  // The wait of 0 lasts until the next frame; the first step comes the frame after.
  frames(1);
  EXPECT_EQ(target->localPosition().x, -5) << "untouched during the wait";
  std::vector<float> xs;
  // Ten steps of 10 units finish the tween, and the two further frames show that nothing moves it
  // afterwards.
  for (int i = 0; i < 12; ++i) {
    frames(1);
    xs.push_back(target->localPosition().x);
  }
  ASSERT_GE(xs.size(), 10u);
  EXPECT_NEAR(xs[0], 10, 0.01f) << "the first step is already past from";
  for (size_t i = 1; i < 10; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 10, 0.01f) << i;
  // Compared exactly, unlike the steps before it: clamping the fraction to 1 keeps rounding in the
  // summed frame times out of the final value.
  EXPECT_EQ(xs[9], 100) << "the last fraction is clamped to 1";
  EXPECT_EQ(xs[11], 100) << "and the tween is over";
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(UIAnimationTest, TheWaitIsInGameTimeAndAFrozenGameStallsTheTween) {
  anim->TransfromPosition(target, Vec3(0), Vec3(100, 0, 0), 0.2f, 0.1f);
  frames(5);  // 0.1 s of waiting
  EXPECT_EQ(target->localPosition().x, 0);
  frames(1);
  EXPECT_NEAR(target->localPosition().x, 10, 0.01f);

  engine::Time::setScale(0);
  frames(20);
  EXPECT_NEAR(target->localPosition().x, 10, 0.01f) << "frozen mid-way";
  engine::Time::setScale(1);
  // The frozen frames did not count, so the nine steps still due take x from 10 to 100.
  frames(9);
  EXPECT_EQ(target->localPosition().x, 100);

  // Started frozen: nothing at all happens until time runs again, not even a jump to from.
  target->setLocalPosition(Vec3(7, 0, 0));
  engine::Time::setScale(0);
  // Two tweens share one target here. They run side by side because one writes the scale and the
  // other the position.
  anim->TransfromScale(target, Vec3(2), Vec3(4), 0.2f, 0);
  anim->TransfromPosition(target, Vec3(0), Vec3(50, 0, 0), 0.2f, 0);
  frames(30);
  EXPECT_EQ(target->localPosition().x, 7);
  EXPECT_EQ(target->localScale(), Vec3(1));
  engine::Time::setScale(1);
  // One frame for the zero wait and ten steps make 11; the other four are slack.
  frames(15);
  EXPECT_EQ(target->localPosition().x, 50);
  EXPECT_EQ(target->localScale(), Vec3(4));
}

TEST_F(UIAnimationTest, AZeroTimeTweenLeavesItsTargetButARotationStillSnapsToFrom) {
  target->setLocalPosition(Vec3(3, 4, 5));
  anim->TransfromPosition(target, Vec3(0), Vec3(100, 0, 0), 0, 0);
  // Unlike the position tween, the rotation writes its from value during the call itself, before
  // its wait and even with a duration of 0.
  anim->TransfromRatote(target, Vec3(0, -90, 0), Vec3(0), 0, 0.5f);
  EXPECT_NEAR(yaw(), -90, 0.01f) << "at once, before the wait";
  // 0.8 s outlasts the rotation's wait of 0.5 s, so a late jump to the end value would show.
  frames(40);
  EXPECT_EQ(target->localPosition(), Vec3(3, 4, 5));
  EXPECT_NEAR(yaw(), -90, 0.01f);
}

TEST_F(UIAnimationTest, ARotationTweenTurnsEachAxisAsAPlainNumber) {
  anim->TransfromRatote(target, Vec3(0, -90, 0), Vec3(0), 0.2f, 0.2f);
  frames(10);
  EXPECT_NEAR(yaw(), -90, 0.01f) << "still waiting";
  // Five of the ten steps are half the way: -90 + 90 * 0.5 = -45. The ten frames after that cover
  // the other five with room to spare.
  frames(5);
  EXPECT_NEAR(yaw(), -45, 0.5f);
  frames(10);
  EXPECT_NEAR(yaw(), 0, 0.01f);
}

TEST_F(UIAnimationTest, ShowingTweensActivateTheirTargetAndHidingOnesDeactivateItAtTheEnd) {
  target->setActive(false);
  // The last argument asks for the target to be hidden at the end. The colour tween below leaves
  // it out, and its image stays shown.
  anim->TransfromPosition(target, Vec3(0), Vec3(10, 0, 0), 0.1f, 0, true);
  frames(2);
  EXPECT_TRUE(target->activeSelf()) << "shown as it moves";
  frames(5);
  EXPECT_FALSE(target->activeSelf()) << "hidden at the end";

  auto* img = world.create("img")->add<engine::Image>();
  img->object().setActive(false);
  anim->TransfromColor(img, Vec4(1, 1, 1, 0), Vec4(1, 0, 0, 1), 0.1f, 0);
  frames(2);
  EXPECT_TRUE(img->object().activeSelf());
  frames(5);
  EXPECT_EQ(img->color(), Vec4(1, 0, 0, 1));

  auto* txt = world.create("txt")->add<engine::Text>();
  anim->TransFontSize(txt, 20, 41, 0.1f, true);
  frames(7);
  EXPECT_EQ(txt->fontSize(), 41);
  EXPECT_FALSE(txt->object().activeSelf());

  Object* later = world.create("later");
  anim->ShowOrHideGameObject(later, 0.2f, false);
  // 0.2 s is ten frames, so the object is checked one frame before the change and one frame after
  // it.
  frames(9);
  EXPECT_TRUE(later->activeSelf());
  frames(2);
  EXPECT_FALSE(later->activeSelf());
}

// Each case starts from a text that is not a number, which tells a roll that wrote nothing from
// one that wrote its start value. A fractional end is cut, not rounded: 7.9 ends as 7.
TEST_F(UIAnimationTest, TheNumberRollCountsUpOnlyThroughWholeNumbers) {
  auto* txt = world.create("coins")->add<engine::Text>();
  struct Case {
    float from, to;
    bool writes;
    std::string last;
  };
  for (const Case& c : {Case{120, 345, true, "345"}, Case{345, 120, false, "unchanged"}, Case{5, 5, false, "unchanged"},
                        Case{0, 7.9f, true, "7"}}) {
    txt->setText("unchanged");
    anim->TransFontNum(txt, c.from, c.to, 1, 0);
    // Checked before a frame has run, so it shows that the call itself starts no routine when both
    // ends are equal.
    if (c.from == c.to) {
      EXPECT_EQ(world.routineCount(), 0u) << "nothing starts";
    }
    long previous = -1;
    bool increasing = true;
    // 60 frames are 1.2 s, enough for the whole roll of 1 s.
    for (int i = 0; i < 60; ++i) {
      frames(1);
      // Skipped until a number appears, because std::stol throws on a text without digits.
      if (txt->text() == "unchanged") continue;
      long v = std::stol(txt->text());
      increasing = increasing && v >= previous;
      previous = v;
    }
    EXPECT_EQ(txt->text(), c.last) << c.from << " to " << c.to;
    EXPECT_TRUE(increasing);
    EXPECT_EQ(world.routineCount(), 0u);
  }
}

TEST_F(UIAnimationTest, TheNumberRollStartsOneFrameAfterTheCallOrAfterItsWait) {
  auto* txt = world.create("coins")->add<engine::Text>();
  txt->setText("100");
  anim->TransFontNum(txt, 100, 200, 1, 0);
  // 100 more in 1 s is 2 for each frame of 0.02 s, so the first step reads 102. A position tween
  // would spend this frame on its zero wait.
  frames(1);
  EXPECT_EQ(txt->text(), "102") << "a zero wait is skipped altogether";

  frames(60);
  // The first roll must be over before the second starts, since both write to the same text.
  ASSERT_EQ(world.routineCount(), 0u);

  txt->setText("100");
  anim->TransFontNum(txt, 100, 200, 1, 0.5f);
  frames(25);  // 0.5 s
  EXPECT_EQ(txt->text(), "100") << "still waiting";
  frames(1);
  EXPECT_EQ(txt->text(), "102");
}

TEST_F(UIAnimationTest, TheTipPopsUpAlongItsCurveIgnoresASecondCallAndHidesAtItsEnd) {
  // The curve gives the scale over the share of tipTime that has passed: after 5 frames, 0.1 of
  // 0.5 s, it is 0.2 * 2 = 0.4.
  anim->anic = engine::AnimationCurve::linear(0, 0, 1, 2);
  anim->tipTime = 0.5f;
  anim->TipViewAni(target);
  EXPECT_TRUE(anim->TipShowing());
  frames(5);
  EXPECT_NEAR(target->localScale().x, 0.4f, 0.05f) << "a fifth of the way up";
  Object* other = world.create("other");
  anim->TipViewAni(other);
  // With the 5 frames before, this makes 25 frames or 0.5 s, the full tipTime, so the pop-up has
  // just ended.
  frames(20);
  EXPECT_EQ(other->localScale(), Vec3(1)) << "ignored while the first is under way";
  EXPECT_TRUE(other->activeSelf());
  EXPECT_FALSE(target->activeSelf()) << "hidden at the end";
  EXPECT_FALSE(anim->TipShowing());
  anim->TipViewAni(other);
  EXPECT_TRUE(anim->TipShowing()) << "a new pop-up may start now";
}

TEST_F(UIAnimationTest, TwoShakesBothRunAndTheTargetEndsLevel) {
  anim->Rotateeee(target);
  frames(10);
  // The second shake starts 0.2 s after the first, on the same target.
  anim->Rotateeee(target);
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    float z = target->localEulerAngles().z;
    // Angles read back from 0 to 360, so a lean of -10 arrives as 350 and is folded back before
    // its size is compared.
    if (z > 180) z -= 360;
    widest = std::max(widest, std::abs(z));
    EXPECT_LE(std::abs(z), 10.01f);
  }
  EXPECT_GT(widest, 1.0f) << "it did shake";
  EXPECT_NEAR(target->localEulerAngles().z, 0, 0.001f);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(UIAnimationTest, TweensEndWithTheToolkitOrTheirTargetAndKeepTheLastValue) {
  anim->TransfromPosition(target, Vec3(0), Vec3(100, 0, 0), 0.2f, 0);
  // One frame of waiting and three steps leave the target partway, so both a jump to the end and
  // further movement would show.
  frames(4);
  const float x = target->localPosition().x;
  world.destroy(&anim->object());
  frames(10);
  EXPECT_EQ(target->localPosition().x, x);
  EXPECT_EQ(UIAnimation::Instance, nullptr);

  auto* again = world.create("UIAnimation2")->add<UIAnimation>();
  EXPECT_EQ(UIAnimation::Instance, again);
  Object* doomed = world.create("doomed");
  again->TransfromPosition(doomed, Vec3(0), Vec3(100, 0, 0), 0.2f, 0);
  // Two different routines now hold the same target, and both have to stop when it is destroyed.
  again->Rotateeee(doomed);
  frames(3);
  world.destroy(doomed);
  frames(20);
  EXPECT_EQ(world.routineCount(), 0u);
}

}  // namespace
