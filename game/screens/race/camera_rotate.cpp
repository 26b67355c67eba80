/*
 * Orbits a point by keeping two wanted angles, xDeg and yDeg, and easing the object's rotation
 * towards them. Drag and the idle drift change the angles; Place then derives the position from
 * the eased rotation, so the two stay in step. While a target is set, lateUpdate follows that
 * viewpoint instead and leaves the angles alone.
 */
#include "game/screens/race/camera_rotate.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {

using engine::Quat;
using engine::Vec3;

float CameraRotate::ClampAngle(float angle, float min, float max) {
  // Takes off a single turn before limiting: 370 becomes 10, but 800 becomes 440 and ends at max.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraRotate::onEnable() {
  if (!initialised) Init();
}

void CameraRotate::Init() {
  initialised = true;
  engine::Object& self = object();
  if (!targetObject) {
    targetObject = world().create("Cam Target");
    targetObject->setPosition(self.position() + self.forward() * averageDistance);
  }
  currentDistance = averageDistance;
  rotation = currentRotation = desiredRotation = self.rotation();
  xDeg = engine::angle(Vec3(1, 0, 0), self.right());
  yDeg = engine::angle(Vec3(0, 1, 0), self.up());
  position = targetObject->position() - rotation * Vec3(0, 0, currentDistance) - Vec3(0, offsetY, 0) +
             rotation * Vec3(-offsetX, 0, 0);
}

void CameraRotate::Place() {
  if (!targetObject) return;
  // Backs off from the target along the view direction. With no rotation, no offsets and distance
  // 5, the camera stands at the target minus (0, 0, 5). offsetX follows the camera's own sideways
  // axis, offsetY the world's vertical.
  position = targetObject->position() - rotation * Vec3(0, 0, currentDistance) - Vec3(0, offsetY, 0) +
             rotation * Vec3(-offsetX, 0, 0);
  object().setPosition(position);
}

void CameraRotate::Drag(float x, float y) {
  if (setTarget) return;
  if (!initialised) Init();
  // At the default speed of 200, a pixel turns the wanted angle by 0.4 degrees.
  xDeg += xSpeed * x * 0.002f;
  yDeg -= ySpeed * y * 0.002f;
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = engine::euler(yDeg, xDeg, 0);
  currentRotation = object().rotation();
  rotation = engine::lerp(currentRotation, desiredRotation, zoomDampening * 0.02f);
  object().setRotation(rotation);
  idleTimer = 0;
  idleSmooth = 0;
  Place();
}

void CameraRotate::Show() { object().setActive(true); }
void CameraRotate::Hide() { object().setActive(false); }

void CameraRotate::SetTarget() {
  if (!bodyColor || !targetObject) return;
  setTarget = true;
  target = bodyColor;
  // The viewpoint's offset from the orbited point, in the viewpoint's own frame, so the glide
  // ends exactly on the viewpoint.
  dir = glm::inverse(bodyColor->rotation()) * (targetObject->position() - bodyColor->position());
}

void CameraRotate::ClearTarget() {
  // The wanted angles were untouched during the glide, so the view eases back to where the orbit
  // was left.
  setTarget = false;
  target = nullptr;
}

void CameraRotate::lateUpdate() {
  if (!initialised || !targetObject) return;
  const float dt = engine::Time::delta();
  if (setTarget && target) {
    rotation = engine::lerp(object().rotation(), target->rotation(), 5 * dt);
    object().setRotation(rotation);
    object().setPosition(targetObject->position() - rotation * dir);
    return;
  }
  // While a finger is down only Drag turns the view, and the idle time stands still.
  if (drag) return;
  idleTimer += dt;
  if (rotateOnOff > 0 && idleTimer > rotateOnOff) {
    // The drift feeds on itself: the first step adds 0.0001, and full strength comes after roughly
    // 790 frames, when xSpeed 200 gives 0.04 degrees a frame.
    idleSmooth = engine::clamp01(idleSmooth + (idleSmooth + 0.02f) * 0.005f);
    xDeg += idleSmooth * xSpeed * 0.0002f;
  }
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  desiredRotation = engine::euler(yDeg, xDeg, 0);
  currentRotation = object().rotation();
  rotation = engine::lerp(currentRotation, desiredRotation, zoomDampening * 0.02f * 2);
  object().setRotation(rotation);
  Place();
}

}  // namespace game
