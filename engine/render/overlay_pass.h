#pragma once
// The overlays over the finished frame (UI canvases, labels): each overlay source builds its
// 2D draw list, which goes to the GPU in one vertex and one index upload and is drawn batch by
// batch, each with its texture and clip rectangle. Internal to the renderer.
#include <epoxy/gl.h>

#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"

namespace engine {

class GpuTextureCache;

class OverlayPass {
 public:
  // Draw calls and batches are counted into stats.
  OverlayPass(GpuTextureCache& textures, Renderer::Stats& stats) : textures_(textures), stats_(stats) {}
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  // Builds the shader; false (logged) when it does not build.
  bool buildProgram(bool gles);
  // The vertex array and buffers the lists are uploaded into.
  void makeBuffers();
  // Every source's list over the window's w x h pixels.
  void draw(int w, int h);

 private:
  GpuTextureCache& textures_;
  Renderer::Stats& stats_;
  GLuint program_ = 0;
  GLint screen_ = -1, tex_ = -1, alphaMask_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  DrawList2D list_;
};

}  // namespace engine
