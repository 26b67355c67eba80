/*
 * Draws the 2D overlays into the window's framebuffer. buildProgram() and makeBuffers() come
 * first; then draw() has each source fill the shared list_, checks its indices, uploads it and
 * issues its commands in order, so later sources and commands blend over earlier ones. Depth
 * testing and face culling are still off when draw() returns, so a later pass that needs them must
 * turn them on.
 */
#include "engine/render/overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gpu_texture_cache.h"

namespace engine {

OverlayPass::~OverlayPass() {
  if (program_) glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

bool OverlayPass::buildProgram(bool gles) {
  std::string err;
  program_ = gl::compileProgram(gles, gl::kOverlayVertex, gl::kOverlayFragment, &err);
  if (!program_) {
    log::error("the overlay shader does not build: " + err);
    return false;
  }
  screen_ = glGetUniformLocation(program_, "uScreen");
  tex_ = glGetUniformLocation(program_, "uTex");
  alphaMask_ = glGetUniformLocation(program_, "uAlphaMask");
  return true;
}

void OverlayPass::makeBuffers() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this index buffer binding, so draw() gets it back by binding vao_.
  // The GL_ARRAY_BUFFER binding is not recorded, which is why draw() binds vbo_ again before
  // uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
}

void OverlayPass::draw(int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screen_, static_cast<float>(w), static_cast<float>(h));
  glUniform1i(tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // A copy: a source may add or remove sources while it builds.
  std::vector<OverlaySource*> sources = overlaySources();
  for (OverlaySource* src : sources) {
    list_.clear();
    src->buildOverlay(list_, w, h);
    if (list_.indices.empty() || list_.vertices.empty()) continue;
    const uint32_t nv = static_cast<uint32_t>(list_.vertices.size());
    // One index out of range drops this source's whole list, as the GPU would read past the vertex
    // buffer; the other sources still draw.
    if (std::any_of(list_.indices.begin(), list_.indices.end(), [&](uint32_t i) { return i >= nv; })) {
      log::warn("an overlay names vertices it does not have; it is not drawn");
      continue;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices.size() * sizeof(UiVertex)),
                 list_.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.indices.size() * sizeof(uint32_t)),
                 list_.indices.data(), GL_STREAM_DRAW);
    const size_t ni = list_.indices.size();
    for (const UiDrawCmd& cmd : list_.cmds) {
      if (cmd.indexCount == 0 || cmd.firstIndex >= ni) continue;
      // The check above keeps the subtraction from wrapping. With 100 indices, a command for 30
      // from index 90 draws 10.
      uint32_t count = static_cast<uint32_t>(std::min<size_t>(cmd.indexCount, ni - cmd.firstIndex));
      // A negative width or height means no clipping. Otherwise the edges round outward, keeping
      // partly covered pixels: x 10.4 and width 5.2 give columns 10 to 16. The far edge is taken
      // before the near one is clamped to 0, so x -8 and width 20 leave 12 columns, not 20.
      if (cmd.clip.w >= 0 && cmd.clip.h >= 0) {
        int cx = static_cast<int>(std::floor(cmd.clip.x)), cy = static_cast<int>(std::floor(cmd.clip.y));
        int cx1 = static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.w));
        int cy1 = static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.h));
        cx = std::max(cx, 0);
        cy = std::max(cy, 0);
        if (cx1 <= cx || cy1 <= cy) continue;  // clipped away entirely
        glEnable(GL_SCISSOR_TEST);
        glScissor(cx, cy, cx1 - cx, cy1 - cy);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, textures_.textureFor(cmd.texture));
      glUniform1f(alphaMask_, cmd.alphaTexture ? 1.0f : 0.0f);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      ++stats_.overlayBatches;
    }
  }
  // A scissor left on would also crop later clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine
