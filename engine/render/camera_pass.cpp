/*
 * Keeps one camera pass's view, lights and fog and uploads them to each surface program once.
 * begin() comes first and takes a new serial; use() skips a program already stamped with it.
 * variantFor() reads only the fog mode, so setFog() alone is enough before it.
 */
#include "engine/render/camera_pass.h"

#include <epoxy/gl.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/surface_programs.h"
#include "engine/render/texture.h"

namespace engine {

void CameraPass::begin(const Camera& cam, const Mat4& view, const Mat4& viewProj, float lodBias,
                       const std::vector<Light*>& lights, const RenderSettings& rs) {
  // A new serial outdates the stamps earlier passes left, so no program needs resetting.
  ++serial_;
  view_ = view;
  viewProj_ = viewProj;
  cameraPos_ = cam.object().position();
  lodBias_ = lodBias;
  int count = 0;
  dirs_.fill(Vec3(0, -1, 0));
  colors_.fill(Vec3(0));  // unused slots add no light
  for (Light* l : lights) {
    // Lights past the last slot are dropped, in list order.
    if (count >= Light::kMaxLights) break;
    Vec3 d = l->direction();
    float len = glm::length(d);
    // A zero-length direction would divide into NaN, so it falls back to straight down.
    dirs_[static_cast<size_t>(count)] = len > 0 ? d / len : Vec3(0, -1, 0);
    colors_[static_cast<size_t>(count)] = l->color * l->intensity;
    ++count;
  }
  lightCount_ = count;
  setFog(rs);
}

void CameraPass::setFog(const RenderSettings& rs) {
  fogMode_ = !rs.fog ? 0 : rs.fogMode == FogMode::Linear ? 1 : rs.fogMode == FogMode::Exponential ? 2 : 3;
}

void CameraPass::use(SurfaceProgram& p, const RenderSettings& rs) {
  // The uniforms go to whichever program is bound, so p must be bound before this call.
  if (p.framePass == serial_) return;
  p.framePass = serial_;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
  // A negative location means the linked program has no such uniform.
  if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, &view_[0][0]);
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  if (p.lodBias >= 0) glUniform1f(p.lodBias, lodBias_);
  if (p.fogColor >= 0) glUniform3f(p.fogColor, rs.fogColor.x, rs.fogColor.y, rs.fogColor.z);
  if (p.fogParams >= 0) glUniform3f(p.fogParams, rs.fogStart, rs.fogEnd, rs.fogDensity);
  if (p.cameraPos >= 0) glUniform3f(p.cameraPos, cameraPos_.x, cameraPos_.y, cameraPos_.z);
  if (p.ambient >= 0) glUniform3f(p.ambient, rs.ambientLight.x, rs.ambientLight.y, rs.ambientLight.z);
  if (p.lightCount >= 0) glUniform1i(p.lightCount, lightCount_);
  // The count is the variant's slots, not lightCount_: with one light, the filler slots go up too,
  // in black.
  if (p.lightDir >= 0) glUniform3fv(p.lightDir, p.variant.lightCount, &dirs_[0].x);
  if (p.lightColor >= 0) glUniform3fv(p.lightColor, p.variant.lightCount, &colors_[0].x);
}

gl::SurfaceVariant CameraPass::variantFor(const Material& m, bool inClearAir) const {
  gl::SurfaceVariant v;
  const bool lit = m.shader == ShaderKind::Lit;
  v.lighting = !lit ? 0 : m.glossiness > 0 ? 2 : 1;
  // Every lit surface has the four light slots: one variant whatever a scene's light count.
  v.lightCount = lit ? Light::kMaxLights : 0;
  v.fogMode = inClearAir ? 0 : fogMode_;
  v.textured = m.mainTexture && m.mainTexture->width() > 0 && m.mainTexture->height() > 0;
  // Glossiness 0.5 gives lighting 2, so doubleSided stays off there.
  v.doubleSided = v.lighting == 1 && m.doubleSided;
  v.blended = m.shader == ShaderKind::UnlitTransparent || m.shader == ShaderKind::Additive;
  // Additive colour is summed onto the picture, so fog must fade it to black, which adds nothing.
  v.fogToBlack = m.shader == ShaderKind::Additive;
  return v;
}

}  // namespace engine
