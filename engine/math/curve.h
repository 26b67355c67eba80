#pragma once
// A curve of keyframes (time, value, in and out slopes), evaluated with cubic Hermite pieces,
// as animation editors author them. Outside its keys it holds the first or last value.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // Keys with slopes chosen for a smooth curve through them (Catmull-Rom style).
  static AnimationCurve smooth(const std::vector<std::pair<float, float>>& points);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
