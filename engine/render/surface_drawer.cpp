/*
 * Issues the GL calls for one sorted list of items. draw() remembers the state it last set and
 * touches GL only on a change, then sends each item's uniforms and its index ranges. The counts it
 * adds to the shared stats also tell handOnToRasteriser() when enough triangles are waiting to be
 * flushed.
 */
#include "engine/render/surface_drawer.h"

#include "engine/render/camera_pass.h"
#include "engine/render/gpu_texture_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/surface_programs.h"

namespace engine {

void SurfaceDrawer::draw(const std::vector<DrawItem>& items, const std::vector<GpuMesh::Run>& runs, bool blendedPass,
                         GLuint drawingInto, const RenderSettings& rs) {
  // These start at values no item asks for, so the first one sets program, culling and blending
  // whatever an earlier pass left behind.
  SurfaceProgram* current = nullptr;
  int cull = -1;
  GLuint boundTex = 0;
  int blend = -1;
  for (const DrawItem& it : items) {
    SurfaceProgram& p = *it.program;
    if (current != &p) {
      glUseProgram(p.id);
      current = &p;
      pass_.use(p, rs);
    }
    const Material& m = *it.material;
    int wantCull = m.doubleSided ? 0 : 1;
    if (wantCull != cull) {
      if (wantCull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      cull = wantCull;
    }
    if (blendedPass) {
      int want = m.shader == ShaderKind::Additive ? 1 : 0;
      if (want != blend) {
        // Additive surfaces leave the target's alpha as it was, while the others add their
        // coverage to it.
        if (want)
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        blend = want;
      }
    }
    const Mat4& model = it.renderer->object().localToWorld();
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    if (p.normalMatrix >= 0) {
      // The inverse transpose keeps normals perpendicular under uneven scaling: a model stretched
      // by 2 in x scales a normal's x by 0.5. Variants without this uniform skip the inversion.
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    }
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
    if (p.gloss >= 0) glUniform1f(p.gloss, m.glossiness);
    if (p.variant.textured) {
      glUniform4f(p.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
      GLuint tex = textures_.textureFor(m.mainTexture.get());
      // Sampling a texture while rendering into it is undefined in GL, so the surface shows plain
      // white there.
      if (tex == drawingInto) tex = textures_.white();
      if (tex != boundTex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTex = tex;
      }
    }
    glBindVertexArray(it.mesh->vao);
    const auto& range = it.mesh->subMeshes[it.subMesh];
    const bool shorts = it.mesh->shortIndices;
    // GL wants the offset in bytes: first index 300 starts at byte 600 with 16-bit indices and
    // 1200 with 32-bit ones.
    auto drawRun = [&](uint32_t first, uint32_t count) {
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), shorts ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(first) * (shorts ? sizeof(uint16_t) : sizeof(uint32_t))));
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(count / 3);
    };
    if (it.runCount == 0) {
      drawRun(range.first, range.count);
    } else {
      for (uint32_t k = 0; k < it.runCount; ++k) drawRun(runs[it.firstRun + k].first, runs[it.firstRun + k].count);
    }
    handOnToRasteriser();
  }
}

// A software rasteriser starts on a picture's triangles only once they are flushed to it,
// and the triangles' vertex work and binning run on this thread first.
void SurfaceDrawer::handOnToRasteriser() {
  if (!software_) return;
  // Counted since the last flush: totals of 2500 and then 5000 flush only at the second, and the
  // next flush waits for 9000. beginFrame() has to go with the reset of stats_.triangles, or the
  // difference turns negative and flushing stalls.
  const int sent = stats_.triangles - trianglesFlushed_;
  if (sent < kTrianglesPerFlush) return;
  glFlush();
  trianglesFlushed_ = stats_.triangles;
}

}  // namespace engine
