#pragma once
// The GPU's copies of the textures the renderer has drawn with, kept by texture and uploaded
// again when a texture's version changes; the textures cameras draw into hold their render
// target here too. A copy whose texture was freed goes at the next sweep. Internal to the
// renderer; its GL context must be current.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;

struct GpuTexture {
  GLuint tex = 0;
  uint64_t uid = 0, version = 0;
  std::weak_ptr<void> life;
  int w = 0, h = 0;
  RenderTarget rt;  // for textures cameras draw into
  bool drawn = false;
  bool warnedNoPixels = false;
  bool coverage = false;  // held as one byte a texel (Texture::Format::Coverage)
};

class GpuTextureCache {
 public:
  // Uploads are counted into stats.textureUploads.
  explicit GpuTextureCache(Renderer::Stats& stats) : stats_(stats) {}
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  // Makes the one white texel drawn where a surface has no texture.
  void init();
  GLuint white() const { return white_; }

  // The texture's entry: a fresh one where a freed texture's was.
  GpuTexture& entry(const Texture& t);
  // The entry the texture has, if any (a freed texture's is not its).
  const GpuTexture* find(const Texture& t) const;
  // The GL texture to sample for t, uploaded first when it changed; white with no texture or
  // no pixels, and for a render target not drawn yet.
  GLuint textureFor(const Texture* t);
  // Frees the copies whose textures are gone.
  void sweep();

 private:
  static void release(GpuTexture& t);

  std::unordered_map<const Texture*, GpuTexture> textures_;
  GLuint white_ = 0;
  Renderer::Stats& stats_;
};

}  // namespace engine
