#pragma once
// Keeps one scene object alive across scene changes; a second copy (the scene loaded again)
// destroys itself. Two identical classes, each keeping its own object.
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

template <class Self>
class KeepAcrossScenes : public engine::Component {
 public:
  static engine::Object* Instance;
  void awake() override {
    if (Instance && !Instance->destroyed()) {
      world().destroy(&object());
      return;
    }
    Instance = &object();
    world().dontDestroyOnLoad(&object());
  }
  void onDestroy() override {
    if (Instance == &object()) Instance = nullptr;
  }
};
template <class Self>
engine::Object* KeepAcrossScenes<Self>::Instance = nullptr;

class LoadLevelUnDestroy : public KeepAcrossScenes<LoadLevelUnDestroy> {};
class LoadLevelUnDestroyYm : public KeepAcrossScenes<LoadLevelUnDestroyYm> {};

}  // namespace game
