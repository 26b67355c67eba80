#pragma once
// A slide along the object's local x: the offset is x times a curve of the elapsed fraction.
// The map page's go-on and play buttons slide in with it. Time runs three times fast, so with
// aniTime 1 the slide lasts a third of a second after a delay of delay / 3 seconds (during the
// delay the curve is read at negative fractions).
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace game {

class PositionAni : public engine::Component {
 public:
  float delay = 0;
  engine::AnimationCurve positionAc;
  engine::Vec3 pos{0};  // the rest position, taken by Init
  float x = 0;          // slide distance along local x

  // Remembers the current local position as the rest position.
  void Init();
  // Places the object at the curve's start and runs the slide.
  void Show();
  // Stops the slide where it is.
  void HideAni();

  void awake() override;
  void update() override;

 private:
  void place(float fraction);
  float timer = 0;
  float aniTime = 1;
};

}  // namespace game
