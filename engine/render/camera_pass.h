#pragma once
// What one camera's pass gives the surface shaders it draws with: the view, the camera's
// place, the lights, the fog and the mipmap bias, set on each program the first time the pass
// uses it; and the shader variant a material takes in this pass. Internal to the renderer.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"

namespace engine {

class Camera;
class Material;
struct RenderSettings;
struct SurfaceProgram;

class CameraPass {
 public:
  // A new pass: `lodBias` is added to the mipmap level every texture is read at.
  void begin(const Camera& cam, const Mat4& view, const Mat4& viewProj, float lodBias,
             const std::vector<Light*>& lights, const RenderSettings& rs);
  // The scene's fog alone (begin sets it too): enough for variantFor.
  void setFog(const RenderSettings& rs);
  // Sets the pass's uniforms on a program now in use, unless this pass already did.
  void use(SurfaceProgram& p, const RenderSettings& rs);
  // `inClearAir`: the surface lies wholly nearer than where linear fog starts, so its fog
  // would be exactly none and its variant leaves fog out (no depth for each pixel to carry).
  gl::SurfaceVariant variantFor(const Material& m, bool inClearAir = false) const;
  // 0 no fog, 1 linear, 2 exponential, 3 exponential squared.
  int fogMode() const { return fogMode_; }

 private:
  uint64_t serial_ = 0;
  int lightCount_ = 0, fogMode_ = 0;
  Mat4 view_, viewProj_;
  Vec3 cameraPos_;
  float lodBias_ = 0;
  std::array<Vec3, Light::kMaxLights> dirs_{}, colors_{};
};

}  // namespace engine
