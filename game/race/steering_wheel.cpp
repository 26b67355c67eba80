#include "game/race/steering_wheel.h"

#include <cmath>

#include "engine/core/time.h"

namespace game {

float SteeringWheel::angleOf(const engine::Vec2& pointer) const {
  // Unsigned angle, 0 to 180°, between straight up and the centre-to-pointer vector.
  return engine::angle(engine::Vec2(0, 1), pointer - centerPoint);
}

void SteeringWheel::start() {
  // The centre is found by the UI layer from the picture's corners and written to centerPoint;
  // a wheel placed by code can set it directly.
}

void SteeringWheel::PressEvent(const engine::Vec2& pointer) {
  wheelBeingHeld = true;
  wheelPrevAngle = angleOf(pointer);
}

void SteeringWheel::DragEvent(const engine::Vec2& pointer) {
  float a = angleOf(pointer);
  if (glm::distance(pointer, centerPoint) > 20) {
    float delta = a - wheelPrevAngle;
    if (pointer.x > centerPoint.x)
      wheelAngle += delta;
    else
      wheelAngle -= delta;
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::Vec2& pointer) {
  DragEvent(pointer);
  wheelBeingHeld = false;
}

void SteeringWheel::update() {
  if (!wheelBeingHeld && !engine::approximately(0, wheelAngle)) {
    float step = wheelReleasedSpeed * engine::Time::delta();
    if (std::abs(step) > std::abs(wheelAngle))
      wheelAngle = 0;
    else
      wheelAngle += wheelAngle > 0 ? -step : step;
  }
  if (UI_Element) UI_Element->setLocalEulerAngles(engine::Vec3(0, 0, -wheelAngle));
}

}  // namespace game
