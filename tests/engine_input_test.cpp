// Keys as the game reads them frame by frame: held, went down, went up, for every key; the game
// pad as Input holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"

namespace {

using engine::Input;
using engine::Key;

// What the backend writes before a frame, and what the frame then reads for that key.
struct Frame {
  std::vector<bool> writes;
  bool held, down, up;
};

TEST(InputKeysTest, EveryKeyGoesDownAndUpOnTheFramesItsWritesSay) {
  const std::vector<Frame> frames = {
      {{}, false, false, false},
      {{true}, true, true, false},          // pressed
      {{}, true, false, false},             // still held
      {{false}, false, false, true},        // released
      {{true, false}, false, true, true},   // tapped between two frames: down and up at once
      {{}, false, false, false},
      {{true, false, true}, true, true, false},
      {{false, true}, true, false, false},  // let go and taken again: held throughout
      {{false}, false, false, true},
  };
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    Input::reset();
    for (size_t f = 0; f < frames.size(); ++f) {
      for (bool w : frames[f].writes) Input::setKey(key, w);
      Input::beginFrame(1.0f / 60);
      EXPECT_EQ(Input::key(key), frames[f].held) << engine::keyName(key) << " frame " << f;
      EXPECT_EQ(Input::keyDown(key), frames[f].down) << engine::keyName(key) << " frame " << f;
      EXPECT_EQ(Input::keyUp(key), frames[f].up) << engine::keyName(key) << " frame " << f;
      // Its neighbours are never touched by its writes.
      for (int n : {k - 1, k + 1}) {
        if (n < 1 || n >= static_cast<int>(Key::Count)) continue;
        EXPECT_FALSE(Input::key(static_cast<Key>(n)) || Input::keyDown(static_cast<Key>(n)) || Input::keyUp(static_cast<Key>(n)))
            << engine::keyName(static_cast<Key>(n)) << " beside " << engine::keyName(key);
      }
    }
  }
  Input::reset();
}

// The keyboard's steering axis: what it reads after keys held and let go for a while.
TEST(InputAxisTest, HorizontalEasesInOnAPressClimbsToFullAndReturnsFastOnRelease) {
  struct Hold {
    std::vector<Key> keys;  // held for the stretch (none: all let go)
    float seconds;
  };
  struct Case {
    const char* what;
    std::vector<Hold> holds;
    float expected;
  };
  const engine::AxisResponse r;
  const float frame = 1.0f / 60;
  const std::vector<Case> cases = {
      {"a tap nudges", {{{Key::Right}, 0.1f}}, r.plateau * (0.1f / r.easeIn) * (0.1f / r.easeIn)},
      {"a short hold reaches the lane-change steer", {{{Key::Right}, r.easeIn}}, r.plateau},
      {"a long hold climbs on", {{{Key::Right}, r.easeIn + r.climb / 2}}, r.plateau + (1 - r.plateau) / 2},
      {"and reaches full lock", {{{Key::D}, 3.0f}}, 1.0f},
      {"left is the mirror of right", {{{Key::Left}, r.easeIn}}, -r.plateau},
      {"A steers like Left", {{{Key::A}, 3.0f}}, -1.0f},
      {"let go, it returns at its rate", {{{Key::Right}, 3.0f}, {{}, 0.05f}}, 1 - r.returnRate * 0.05f},
      {"and is back at rest soon after", {{{Key::Right}, 3.0f}, {{}, 1.0f / r.returnRate + frame}}, 0.0f},
      {"a tap's nudge is gone at once", {{{Key::Right}, 0.1f}, {{}, 0.05f}}, 0.0f},
      {"reversed, it snaps through zero and eases in again",
       {{{Key::Right}, 3.0f}, {{Key::Left}, frame}}, -r.plateau * (frame / r.easeIn) * (frame / r.easeIn)},
      {"pressed again while returning, it carries on from where it is",
       {{{Key::Right}, r.easeIn}, {{}, 2 * frame}, {{Key::Right}, frame}},
       r.afterHolding(r.heldFor(r.plateau - r.returnRate * 2 * frame) + frame)},
      {"both ways at once is no steer", {{{Key::Right}, 3.0f}, {{Key::Left, Key::Right}, 0.5f}}, 0.0f},
  };
  for (const Case& c : cases) {
    Input::reset();
    std::vector<Key> held;
    for (const Hold& h : c.holds) {
      for (Key k : held) Input::setKey(k, false);
      for (Key k : h.keys) Input::setKey(k, true);
      held = h.keys;
      const int frames = static_cast<int>(std::lround(h.seconds / frame));
      for (int i = 0; i < frames; ++i) Input::beginFrame(frame);
    }
    EXPECT_NEAR(Input::axis("Horizontal"), c.expected, 0.02f) << c.what;
    EXPECT_EQ(Input::axis("Vertical"), 0.0f) << "no other axis";
  }
  Input::reset();
}

// The curve and its inverse agree, so a key pressed again resumes without a jump.
TEST(InputAxisTest, TheResponseCurveAndItsInverseAgree) {
  const engine::AxisResponse r;
  for (float v : {0.0f, 0.05f, 0.3f, 0.65f, 0.8f, 1.0f}) EXPECT_NEAR(r.afterHolding(r.heldFor(v)), v, 1e-4f) << v;
  float last = 0;
  for (float t = 0; t < 2.5f; t += 0.01f) {
    const float v = r.afterHolding(t);
    EXPECT_GE(v, last) << "never falls while held, at " << t;
    last = v;
  }
}

}  // namespace

// The stick's shape, the d-pad on the keyboard's own eased axis, plugging in and out, presses
// taken by what is in front.
namespace {

using engine::PadAxis;
using engine::PadButton;

class PadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::reset();
    Input::setPadConnected(true);
    frame();
  }
  void TearDown() override { Input::reset(); }
  static void frame() { Input::beginFrame(1.0f / 60); }
};

TEST_F(PadInputTest, TheStickSteersPastItsDeadZoneAlongTheCurveWhenItLeansFurtherThanTheKeys) {
  const float half = std::pow((0.5f - engine::kStickDeadZone) / (1 - engine::kStickDeadZone), engine::kStickExponent);
  struct Case {
    float stick;
    bool rightKeyHeld;  // held long enough for the keys' axis to reach 1 (two seconds)
    float axis;
  };
  const Case cases[] = {
      {0, false, 0},
      {0.1f, false, 0},     // a resting stick is never quite centred
      {-0.15f, false, 0},   // the dead zone's edge
      {0.5f, false, half},  // small leans steer finely
      {-0.5f, false, -half},
      {1, false, 1},
      {-1, false, -1},
      {-0.5f, true, 1},  // the keys' full lock leans further
      {-1, true, 1},     // as far: the keys keep it
      {std::nanf(""), false, 0},
  };
  for (const Case& c : cases) {
    Input::setPadAxis(PadAxis::LeftX, c.stick);
    Input::setKey(Key::Right, c.rightKeyHeld);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_NEAR(Input::axis("Horizontal"), c.axis, 1e-5f)
        << "stick " << c.stick << (c.rightKeyHeld ? " with Right held" : "");
  }
}

TEST_F(PadInputTest, TheDpadEasesTheSameAxisAsTheArrowKeys) {
  // Right for a while, then Left (snapping through 0), then let go: frame by frame the d-pad
  // gives what the arrow keys give.
  struct Step {
    int frames;
    int way;  // -1 left, 0 none, 1 right
  };
  const Step steps[] = {{10, 1}, {5, -1}, {40, -1}, {3, 0}};
  std::vector<float> byKeys, byPad;
  for (bool pad : {false, true}) {
    Input::reset();
    Input::setPadConnected(true);
    std::vector<float>& out = pad ? byPad : byKeys;
    for (const Step& s : steps) {
      if (pad) {
        Input::setPadButton(PadButton::DpadRight, s.way > 0);
        Input::setPadButton(PadButton::DpadLeft, s.way < 0);
      } else {
        Input::setKey(Key::Right, s.way > 0);
        Input::setKey(Key::Left, s.way < 0);
      }
      for (int i = 0; i < s.frames; ++i) {
        frame();
        out.push_back(Input::axis("Horizontal"));
      }
    }
  }
  EXPECT_EQ(byPad, byKeys);
  const engine::AxisResponse& response = Input::axisResponse();
  EXPECT_NEAR(byPad[9], response.afterHolding(10.0f / 60), 1e-4f) << "the keys' response curve";
  EXPECT_NEAR(byPad[14], -response.afterHolding(5.0f / 60), 1e-4f) << "reversed: through 0 at once, then eased";
  EXPECT_NEAR(byPad[54], -response.afterHolding(45.0f / 60), 1e-4f);
  EXPECT_LT(std::fabs(byPad[57]), std::fabs(byPad[54])) << "let go: it returns";
}

TEST_F(PadInputTest, UnpluggingLetsGoOfEveryButtonAndCentresEveryAxis) {
  Input::setPadButton(PadButton::A, true);
  Input::setPadAxis(PadAxis::RightTrigger, 0.9f);
  Input::setPadAxis(PadAxis::LeftX, -0.7f);
  frame();
  ASSERT_TRUE(Input::padButton(PadButton::A));
  EXPECT_FALSE(Input::padAdded()) << "the plugging was the frame before";
  Input::setPadConnected(false);
  frame();
  EXPECT_FALSE(Input::padConnected());
  EXPECT_TRUE(Input::padRemoved());
  EXPECT_FALSE(Input::padButton(PadButton::A));
  EXPECT_TRUE(Input::padButtonUp(PadButton::A)) << "a release the game sees, as a key's";
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) EXPECT_EQ(Input::padAxis(static_cast<PadAxis>(a)), 0);
  frame();
  EXPECT_FALSE(Input::padRemoved()) << "an edge, for one frame";
  Input::setPadConnected(true);
  frame();
  EXPECT_TRUE(Input::padAdded());
  // Out of range: a trigger never below 0, a stick within -1..1.
  Input::setPadAxis(PadAxis::LeftTrigger, -0.5f);
  Input::setPadAxis(PadAxis::RightY, 3);
  EXPECT_EQ(Input::padAxis(PadAxis::LeftTrigger), 0);
  EXPECT_EQ(Input::padAxis(PadAxis::RightY), 1);
}

TEST_F(PadInputTest, BIsTheBackKeyAndPressesTakenByWhatIsInFrontAreGone) {
  Input::setPadButton(PadButton::B, true);
  Input::setPadButton(PadButton::A, true);
  Input::setKey(Key::Return, true);
  frame();
  EXPECT_TRUE(Input::backPressed());
  Input::takePadPress(PadButton::A);
  EXPECT_FALSE(Input::padButtonDown(PadButton::A));
  EXPECT_TRUE(Input::padButton(PadButton::A)) << "still held";
  EXPECT_TRUE(Input::keyDown(Key::Return)) << "one press taken, not the others";
  Input::takeKeyPresses();
  EXPECT_FALSE(Input::backPressed());
  EXPECT_FALSE(Input::keyDown(Key::Return));
}

}  // namespace
