#pragma once
// A directional light, like the sun: it shines along its object's forward axis with a colour
// and an intensity. Lit surfaces take up to kMaxLights of them, in the order they were enabled.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Light : public Component {
 public:
  static constexpr int kMaxLights = 4;

  Light() = default;
  Light(const Vec3& color, float intensity) : color(color), intensity(intensity) {}

  Vec3 color{1};
  float intensity = 1;

  // The direction the light travels, in world space.
  Vec3 direction() const { return object().forward(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  size_t slot_ = 0;
  bool registered_ = false;
};

}  // namespace engine
