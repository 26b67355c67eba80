#pragma once
// A colour correction over a camera's picture: saturation (1 unchanged, 0 grey), a tint that
// multiplies the colours, and brightness. Put it on the camera's object; it works while enabled.
#include "engine/render/camera.h"

namespace engine {

class ColorAdjustEffect : public ImageEffect {
 public:
  float saturation = 1;
  Vec3 tint{1};
  float brightness = 1;

  const char* fragmentShader() const override;
  void setUniforms(EffectUniforms& u) const override;
};

}  // namespace engine
