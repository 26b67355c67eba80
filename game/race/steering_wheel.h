#pragma once
// The on-screen steering wheel: dragged around its centre like a real wheel, it returns to the
// middle when let go.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class SteeringWheel : public engine::Component {
 public:
  engine::Object* UI_Element = nullptr;  // the wheel's picture: it takes the touches and turns
  float maximumSteeringAngle = 200;
  float wheelReleasedSpeed = 200;
  float f = 1;  // output scale and sign

  float GetClampedValue() const { return f * wheelAngle / maximumSteeringAngle; }
  float GetAngle() const { return wheelAngle; }
  bool Held() const { return wheelBeingHeld; }

  // Pointer events in screen pixels (origin bottom-left).
  void PressEvent(const engine::Vec2& pointer);
  void DragEvent(const engine::Vec2& pointer);
  void ReleaseEvent(const engine::Vec2& pointer);

  // The wheel's centre on screen; found from the picture's corners when it first shows.
  engine::Vec2 centerPoint{0};

  void start() override;
  void update() override;

 private:
  float angleOf(const engine::Vec2& pointer) const;
  float wheelAngle = 0;
  float wheelPrevAngle = 0;
  bool wheelBeingHeld = false;
};

}  // namespace game
