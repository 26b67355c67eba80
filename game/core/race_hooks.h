#pragma once
// The race service sits below the race code (the boot creates it before any race exists), so
// the race registers how to reach its rules object, its traffic pool and its pause screen.
#include <functional>

namespace game {

class GameController;

struct RaceHooks {
  std::function<void(int aiNum)> fillTrafficPool = [](int) {};
  std::function<void()> applySavedControls = [] {};
  std::function<void(GameController*)> gameUpdate = [](GameController*) {};
  std::function<void(GameController*)> changeCameraPosition = [](GameController*) {};

  static RaceHooks& get() {
    static RaceHooks hooks;
    return hooks;
  }
};

}  // namespace game
