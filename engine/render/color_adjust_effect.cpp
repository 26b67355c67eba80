/*
 * Blends each pixel with its own grey by saturation, multiplies by tint and brightness, then
 * clamps to 0..1; the uniform names set here must match those declared in the shader text.
 */
#include "engine/render/color_adjust_effect.h"

namespace engine {

const char* ColorAdjustEffect::fragmentShader() const {
  return R"(
uniform float uSaturation;
uniform vec3 uTint;
uniform float uBrightness;
void main() {
  vec4 c = texture(uSource, vUv);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec3 rgb = mix(vec3(grey), c.rgb, uSaturation) * uTint * uBrightness;
  fragColor = vec4(clamp(rgb, 0.0, 1.0), c.a);
}
)";
}

void ColorAdjustEffect::setUniforms(EffectUniforms& u) const {
  u.set("uSaturation", saturation);
  u.set("uTint", tint);
  u.set("uBrightness", brightness);
}

}  // namespace engine
