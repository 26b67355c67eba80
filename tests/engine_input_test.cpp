// Keys as the game reads them frame by frame: held, went down, went up, for every key.
#include <gtest/gtest.h>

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

}  // namespace
