#pragma once
// Vector and rotation helpers in the game's conventions: x right, y up, z forward (the road
// runs along +z), angles in degrees, Euler angles applied z, then x, then y. Every lerp clamps
// its factor to 0..1.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }
inline Vec4 lerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * clamp01(t); }
// Whether two figures hold the very same bits (0 and -0 differ; a NaN matches its own bits):
// for caches that give a result back only for the very input it was worked out from. For
// floats and the vector and rotation types, which have no padding.
template <class T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Equal within a relative tolerance, for floats that should be "the same".
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}
// t wrapped into 0..length.
inline float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Shortest signed difference between two angles, in -180..180.
inline float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Rotation from Euler angles in degrees: roll about z first, then pitch about x, then yaw about y.
inline Quat euler(const Vec3& deg) {
  Quat qx = glm::angleAxis(deg.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(deg.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(deg.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
// Euler angles in degrees (each in 0..360) that euler() turns back into q.
Vec3 eulerAngles(const Quat& q);
// Normalised linear interpolation of rotations (the cheap, shortest-path blend).
Quat lerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
Quat angleAxis(float deg, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
// Unsigned angle in degrees between two vectors.
float angle(const Vec3& a, const Vec3& b);
float angle(const Vec2& a, const Vec2& b);

inline const Quat kIdentity{1, 0, 0, 0};

}  // namespace engine
