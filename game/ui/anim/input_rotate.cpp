/*
 * Turns pointer movement into a spin speed, which update applies to rotateObj while letting it
 * decay.
 */
#include "game/ui/anim/input_rotate.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

void InputRotate::onPointerDown(const engine::PointerEvent& e) {
  lastPos = e.position;
  up = false;
  speed = 0;
}

void InputRotate::onDrag(const engine::PointerEvent& e) {
  speed = glm::length(e.position - lastPos) * f;
  if (e.position.x > lastPos.x) speed = -speed;
  lastPos = e.position;
}

void InputRotate::onPointerUp(const engine::PointerEvent&) { up = true; }

void InputRotate::update() {
  float dt = engine::Time::delta();
  // Takes off a share dt of the speed: at dt 0.1, 30 becomes 27. The cap keeps a very long frame
  // from reversing the spin.
  speed = speed + (0 - speed) * std::min(dt, 1.0f);
  if (rotateObj) rotateObj->rotate(engine::Vec3(0, 1, 0), speed * dt);
}

}  // namespace game
