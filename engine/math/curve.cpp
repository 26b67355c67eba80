/*
 * Sorts keys by time in the constructor, which both factories go through, so evaluate can
 * binary-search for the two keys around a time and blend them.
 */
#include "engine/math/curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::smooth(const std::vector<std::pair<float, float>>& p) {
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < p.size(); ++i) {
    float slope = 0;
    // Slope across both neighbours: (0,0), (1,3), (2,4) give the middle key 2, while end keys keep
    // 0. Points must already be in time order, as sorting comes later.
    if (i > 0 && i + 1 < p.size()) slope = (p[i + 1].second - p[i - 1].second) / (p[i + 1].first - p[i - 1].first);
    keys.push_back({p[i].first, p[i].second, slope, slope});
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, s, s}, {t1, v1, s, s}});
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // With t strictly inside the range, the first later key and its predecessor both exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float u = (t - a.time) / dt;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Slopes are per unit of time, so dt rescales them to u's 0..1 span.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
