#pragma once
// The surface shader's variants (gl::SurfaceVariant), each built when a scene first draws with
// it, with where its uniforms are: each variant costs the driver about a megabyte and a few
// milliseconds, and the title draws only a few. Internal to the renderer.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/gl_shaders.h"

namespace engine {

// One variant of the surface shader and where its uniforms are.
struct SurfaceProgram {
  GLuint id = 0;
  gl::SurfaceVariant variant;
  uint64_t framePass = 0;  // the camera pass whose uniforms it holds
  GLint model = -1, normalMatrix = -1, view = -1, viewProj = -1, texST = -1, tex = -1, color = -1, emission = -1,
        gloss = -1, ambient = -1, lightCount = -1, lightDir = -1, lightColor = -1, cameraPos = -1, fogColor = -1,
        fogParams = -1, lodBias = -1;

  void locate();
};

class SurfaceProgramCache {
 public:
  SurfaceProgramCache() = default;
  ~SurfaceProgramCache();
  SurfaceProgramCache(const SurfaceProgramCache&) = delete;
  SurfaceProgramCache& operator=(const SurfaceProgramCache&) = delete;

  // Whether the programs are built for OpenGL ES.
  void init(bool gles) { gles_ = gles; }
  // The program for a variant, built on first use; null (logged once) if it does not build.
  SurfaceProgram* get(const gl::SurfaceVariant& v);

 private:
  std::unordered_map<unsigned, SurfaceProgram> programs_;  // by SurfaceVariant::key
  bool gles_ = false;
};

}  // namespace engine
