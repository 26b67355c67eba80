#pragma once
// A camera's view as six planes (a·p + d ≥ 0 inside), from its view-projection matrix, for
// culling what lies wholly outside it. Internal to the renderer.
#include <array>

#include "engine/math/math.h"

namespace engine {

struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool seesSphere(const Vec3& c, float radius) const {
    for (auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace engine
