#pragma once
// The game's sounds as recipes: each makes one clip from code.
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Sound {
  Buf left, right;  // right is empty for a mono sound
  bool stereo() const { return !right.empty(); }
};

// Scales a sound so that its loudest sample (either channel) is `peak`.
inline void toPeak(Sound& s, float peak) {
  float p = std::max(peakOf(s.left), peakOf(s.right));
  if (p <= 0) return;
  scale(s.left, peak / p);
  scale(s.right, peak / p);
}

struct Recipe {
  std::string name;   // the file name under sounds/, without extension
  std::string about;  // one line for the README
  std::function<Sound()> make;
};

std::vector<Recipe> effectRecipes();
std::vector<Recipe> loopRecipes();
std::vector<Recipe> musicRecipes();

}  // namespace synth
