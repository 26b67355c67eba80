/*
 * Flies a camera along the current path in points and darkens the picture between paths. update
 * runs the path clock _time and places the camera; past the end it starts PathChange, which fades
 * out, calls ChangePoint and fades in. isChanging stops the clock meanwhile. Each fade start first
 * stops the one held in fade, so two never write the overlay's alpha together.
 */
#include "game/screens/race/camera_move.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/material.h"

namespace game {

using engine::Vec3;

namespace {
// Spherical interpolation of two points about the origin: direction and length blend apart.
Vec3 slerpPoint(const Vec3& a, const Vec3& b, float t) {
  t = engine::clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  // A point at the origin has no direction to turn, so the blend falls back to a straight line.
  if (la < 1e-6f || lb < 1e-6f) return engine::lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  float cosA = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float omega = std::acos(cosA);
  Vec3 d;
  // Nearly equal directions make sin(omega) almost zero; the normalized straight blend avoids
  // dividing by it.
  if (omega < 1e-4f) {
    d = glm::normalize(engine::lerp(da, db, t));
  } else {
    float s = std::sin(omega);
    d = da * (std::sin((1 - t) * omega) / s) + db * (std::sin(t * omega) / s);
  }
  return d * (la + (lb - la) * t);
}
}  // namespace

void CameraMove::SetAlpha(float a) {
  if (mat) mat->color = engine::Vec4(0, 0, 0, engine::clamp01(a));
}

engine::Routine CameraMove::FadeIn(float seconds) {
  float t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    t += engine::Time::delta();
    SetAlpha(1 - t / seconds);
  }
}

void CameraMove::PlayCameraAni() {
  object().setActive(true);
  isChanging = true;
  SetAlpha(1);
  _time = 0;
  currentIndex = 0;
  if (!mat) return;
  isChanging = false;
  if (fade) stopRoutine(fade);
  fade = startRoutine(FadeIn(1));
}

engine::Routine CameraMove::PathChange() {
  isChanging = true;
  float t = 0;
  while (t < 0.5f) {
    co_await engine::nextFrame();
    t += engine::Time::delta();
    SetAlpha(t / 0.5f);
  }
  ChangePoint();
  // The picture stays black for one more frame, so update can put the camera at the new path's
  // start unseen.
  co_await engine::nextFrame();
  co_await FadeIn(0.5f);
}

void CameraMove::ChangePoint() {
  _time = 0;
  currentIndex = points.empty() ? 0 : (currentIndex + 1) % static_cast<int>(points.size());
  isChanging = false;
}

engine::Routine CameraMove::FadeOutThen(std::function<void()> action) {
  float t = 0;
  while (t < 0.5f) {
    co_await engine::nextFrame();
    t += 2 * engine::Time::delta();
    SetAlpha(t);
  }
  if (action) action();
}

void CameraMove::StopCameraAni(std::function<void()> action) {
  // A PathChange stopped halfway never reaches ChangePoint, so the flag it raised is cleared here.
  isChanging = false;
  if (object().activeInHierarchy() && mat) {
    if (fade) stopRoutine(fade);
    fade = startRoutine(FadeOutThen(std::move(action)));
    return;
  }
  // Without an overlay there is nothing to fade: hand back at once, so the orbit camera
  // never stays hidden.
  if (action) action();
}

void CameraMove::update() {
  if (points.empty()) return;
  if (currentIndex < 0 || currentIndex >= static_cast<int>(points.size())) currentIndex = 0;
  const CameraMovePosition& p = points[static_cast<size_t>(currentIndex)];
  if (p.t <= 0 || !p.startPos || !p.endPos) return;
  const float a = 1 / p.t;
  // Speed enters twice, here and in a: with t = 0.5, _time gains 0.5 a second towards 2, which
  // takes 4 seconds.
  if (!isChanging) _time += engine::Time::delta() * p.t;
  float frac = engine::clamp01(_time / a);
  engine::Object* cam = currentCamera ? currentCamera : &object();
  cam->setPosition(slerpPoint(p.startPos->position(), p.endPos->position(), frac));
  cam->setRotation(engine::slerp(p.startPos->rotation(), p.endPos->rotation(), frac));
  if (_time > a && !isChanging) {
    if (mat) {
      // The camera holds at the path's end while the picture darkens; the next path starts
      // from its own beginning once it is dark.
      if (fade) stopRoutine(fade);
      fade = startRoutine(PathChange());
    } else {
      _time = 0;
    }
  }
}

}  // namespace game
