#pragma once
// The sky behind a camera's picture that clears to it: a gradient from the zenith colour to
// the horizon's (the fog's while fog is on), drawn at the far plane after the opaque surfaces
// so that only the pixels no surface covered are shaded. Internal to the renderer.
#include <epoxy/gl.h>

namespace engine {

class Camera;
struct RenderSettings;

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // Builds the shader; false (logged) when it does not build. `emptyVao`: a vertex array with
  // no attributes, for the one full-screen triangle.
  bool init(bool gles, GLuint emptyVao);
  // Into the bound framebuffer, over the camera's viewport of this aspect.
  void draw(const Camera& cam, const RenderSettings& rs, float aspect);

 private:
  GLuint program_ = 0, emptyVao_ = 0;
  GLint basis_ = -1, zenith_ = -1, horizon_ = -1;
};

}  // namespace engine
