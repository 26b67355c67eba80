// Keys as the game reads them frame by frame: held, went down, went up, for every key.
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
