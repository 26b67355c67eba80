#pragma once
// A hold-to-repeat button: after a press has lasted `interval` game seconds it raises onPress
// every frame (or once per hold), and onRelease when the finger lifts or slides off.
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace game {

class EventButtonOnPress : public engine::Component {
 public:
  bool invokeOnce = false;
  float interval = 0.1f;
  std::vector<std::function<void()>> onPress, onRelease;

  void PointerDown();
  void PointerUp();
  void PointerExit() { PointerUp(); }

  void update() override;

 private:
  bool hadInvoke = false;
  bool isPointerDown = false;
  double recordTime = 0;
};

}  // namespace game
