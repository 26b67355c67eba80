/*
 * Compiles surface shader variants on demand and keeps them, keyed by variant, until the cache is
 * destroyed, which needs the GL context still current.
 */
#include "engine/render/surface_programs.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void SurfaceProgram::locate() {
  // A uniform the variant does not use yields -1, which glUniform calls silently ignore.
  auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
  model = at("uModel");
  normalMatrix = at("uNormalMatrix");
  view = at("uView");
  viewProj = at("uViewProj");
  texST = at("uTexST");
  tex = at("uTex");
  color = at("uColor");
  emission = at("uEmission");
  gloss = at("uGloss");
  ambient = at("uAmbient");
  lightCount = at("uLightCount");
  lightDir = at("uLightDir");
  lightColor = at("uLightColor");
  cameraPos = at("uCameraPos");
  fogColor = at("uFogColor");
  fogParams = at("uFogParams");
  lodBias = at("uLodBias");
}

SurfaceProgramCache::~SurfaceProgramCache() {
  for (auto& [k, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
}

SurfaceProgram* SurfaceProgramCache::get(const gl::SurfaceVariant& v) {
  // A failed build keeps its entry with id 0, so later calls return null without compiling again.
  // Map elements stay put when the table grows, so draw items can hold the returned pointers.
  auto [it, fresh] = programs_.try_emplace(v.key());
  SurfaceProgram& p = it->second;
  if (fresh) {
    const std::string defines = gl::surfaceDefines(v);
    std::string err;
    p.id = gl::compileProgram(gles_, defines + gl::kMeshVertex, defines + gl::kSurfaceFragment, &err);
    if (!p.id) log::error("a surface shader does not build: " + err + "\n" + defines);
    p.variant = v;
    p.locate();
  }
  return p.id ? &p : nullptr;
}

}  // namespace engine
