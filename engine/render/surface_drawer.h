#pragma once
// Draws a camera's sorted surfaces (SceneDrawList) with the fewest GL state changes: program,
// face culling, blend mode and texture change only where the next item needs another; each
// item sets its own matrices and material colours. With a software rasteriser the triangles
// are flushed to it in portions, so its threads shade one portion while this thread prepares
// the next. Internal to the renderer.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/scene_draw_list.h"

namespace engine {

class CameraPass;
class GpuTextureCache;
struct RenderSettings;

class SurfaceDrawer {
 public:
  // Draw calls and triangles are counted into stats.
  SurfaceDrawer(CameraPass& pass, GpuTextureCache& textures, Renderer::Stats& stats)
      : pass_(pass), textures_(textures), stats_(stats) {}

  // A software rasteriser is handed the triangles in portions.
  void setSoftware(bool software) { software_ = software; }
  // A new frame: nothing is flushed of it yet.
  void beginFrame() { trianglesFlushed_ = 0; }

  // One of the list's passes. `runs`: the list's runs in view; `drawingInto`: the texture the
  // camera draws into, which its own surfaces must not sample.
  void draw(const std::vector<DrawItem>& items, const std::vector<GpuMesh::Run>& runs, bool blendedPass,
            GLuint drawingInto, const RenderSettings& rs);

 private:
  void handOnToRasteriser();

  // About a tenth of a cockpit camera's triangles: fewer portions left the rasteriser idle
  // longer, many more cost each portion's own setup (measured on llvmpipe, 2 and 15 threads).
  static constexpr int kTrianglesPerFlush = 4000;

  CameraPass& pass_;
  GpuTextureCache& textures_;
  Renderer::Stats& stats_;
  bool software_ = false;
  int trianglesFlushed_ = 0;
};

}  // namespace engine
