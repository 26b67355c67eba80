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

struct Recipe {
  std::string name;   // the file name under sounds/, without extension
  std::string about;  // one line for the README
  std::function<Sound()> make;
};

std::vector<Recipe> effectRecipes();
std::vector<Recipe> loopRecipes();
std::vector<Recipe> musicRecipes();

}  // namespace synth
