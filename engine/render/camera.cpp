/*
 * Places a camera's picture on its target and converts between world and screen. Sizes flow from
 * targetSize through pixelRect to aspect and the projection, and both point conversions use that
 * same chain, so they agree with each other. Enabling and disabling keeps the world's
 * RenderRegistry up to date, which main searches.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"
#include "engine/render/texture.h"

namespace engine {

Vec2 Camera::targetSize() const {
  if (targetTexture) return Vec2(static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height()));
  return Vec2(static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight()));
}

ViewRect Camera::pixelRect() const {
  Vec2 s = targetSize();
  // The rect is clamped to the target, as a viewport partly off the target draws only its part.
  float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
  // Both edges are clamped before the width is taken: x = -0.25 with w = 0.5 gives 0 to 0.25, a
  // quarter of the target.
  float x1 = clamp01(viewport.x + viewport.w), y1 = clamp01(viewport.y + viewport.h);
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
  ViewRect r = pixelRect();
  return r.h > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Camera space keeps the game's axes: x right, y up, z along the view.
  Mat4 rot = glm::mat4_cast(glm::conjugate(glm::normalize(object().rotation())));
  // Gives rot * (p - position): the move to the camera's origin applies first, then the inverse
  // rotation.
  return glm::translate(rot, -object().position());
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Mat4 Camera::projectionMatrix(float a) const {
  // Keeps 0 < near < far, without which the projection would divide by zero.
  float n = std::max(nearClip, 1e-4f);
  float f = std::max(farClip, n * 1.001f);
  if (orthographic) {
    float h = orthographicSize;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad;
  return glm::perspectiveLH_NO(fov, a, n, f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  Vec4 view = viewMatrix() * Vec4(world, 1);
  Vec4 clip = projectionMatrix() * view;
  ViewRect r = pixelRect();
  // Avoids dividing by zero in the camera's plane. Behind a perspective camera w is negative and
  // x, y come out mirrored, so callers should check that z is positive.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  Vec2 ndc(clip.x / w, clip.y / w);
  return Vec3(r.x + (ndc.x * 0.5f + 0.5f) * r.w, r.y + (ndc.y * 0.5f + 0.5f) * r.h, view.z);
}

Ray Camera::screenPointToRay(const Vec2& pixel) const {
  ViewRect r = pixelRect();
  Vec2 ndc(r.w > 0 ? (pixel.x - r.x) / r.w * 2.0f - 1.0f : 0.0f, r.h > 0 ? (pixel.y - r.y) / r.h * 2.0f - 1.0f : 0.0f);
  Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  // Depths -1 and 1 are the near and far planes in this projection, so the ray starts on the near
  // plane, also when orthographic.
  Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : RenderRegistry::of(*w).cameras()) {
    if (c->object().compareTag("MainCamera")) return c;
    // With equal depths the later one in the registry's list wins.
    if (!c->targetTexture && (!best || c->depth >= best->depth)) best = c;
  }
  return best;
}

void Camera::onEnable() { RenderRegistry::of(world()).add(this); }
void Camera::onDisable() { RenderRegistry::of(world()).remove(this); }

}  // namespace engine
