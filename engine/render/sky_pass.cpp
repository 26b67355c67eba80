/*
 * Fills the sky with one triangle whose vertices come without any attributes, passing the shader a
 * ray basis built from the camera and two colours. init() must have succeeded before draw(), which
 * leaves its depth, blend and culling state set for whatever follows.
 */
#include "engine/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"

namespace engine {

SkyPass::~SkyPass() {
  if (program_) glDeleteProgram(program_);
}

bool SkyPass::init(bool gles, GLuint emptyVao) {
  emptyVao_ = emptyVao;
  std::string err;
  program_ = gl::compileProgram(gles, gl::kSkyVertex, gl::kSkyFragment, &err);
  if (!program_) {
    log::error("the sky shader does not build: " + err);
    return false;
  }
  basis_ = glGetUniformLocation(program_, "uRayBasis");
  zenith_ = glGetUniformLocation(program_, "uZenith");
  horizon_ = glGetUniformLocation(program_, "uHorizon");
  return true;
}

void SkyPass::draw(const Camera& cam, const RenderSettings& rs, float a) {
  // Half the view's height at distance 1: a 90 degree field gives 1. The clamp stays short of 180,
  // where the tangent blows up; orthographic gives 0, so every ray points forward.
  float t = cam.orthographic ? 0.0f : std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
  const Object& o = cam.object();
  glm::mat3 basis(o.right() * t * a, o.up() * t, o.forward());
  Vec3 horizon = rs.fog ? rs.fogColor : rs.horizonColor;
  // At the far plane, behind everything: only the pixels no surface covered are shaded.
  glEnable(GL_DEPTH_TEST);
  // With GL_LESS, a sky at the far plane would fail against a depth buffer cleared to that same
  // value.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix3fv(basis_, 1, GL_FALSE, &basis[0][0]);
  glUniform3f(zenith_, rs.skyColor.x, rs.skyColor.y, rs.skyColor.z);
  glUniform3f(horizon_, horizon.x, horizon.y, horizon.z);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
