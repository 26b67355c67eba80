/*
 * Hands out a GL texture for an engine texture, uploading its pixels on first use and again when
 * its version changes. Entries are keyed by address and checked by uid; render targets share the
 * same map but return their own colour texture instead of an upload. What has no picture to show
 * falls back to a one-texel white texture, which init has to create before the first request.
 * Sweeping releases the entries whose texture's life token has expired.
 */
#include "engine/render/gpu_texture_cache.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/mip_chain.h"
#include "engine/render/texture.h"

namespace engine {

GpuTextureCache::~GpuTextureCache() {
  for (auto& [k, t] : textures_) release(t);
  glDeleteTextures(1, &white_);
}

void GpuTextureCache::init() {
  const unsigned char px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter reads mipmaps, and with only level 0 present the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GpuTextureCache::release(GpuTexture& t) {
  if (t.tex) glDeleteTextures(1, &t.tex);
  t.tex = 0;
  t.rt.release();
}

void GpuTextureCache::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.life.expired()) {
      release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

GpuTexture& GpuTextureCache::entry(const Texture& t) {
  GpuTexture& e = textures_[&t];
  if (e.uid != t.uid()) {  // a new texture where a freed one was
    release(e);
    e = GpuTexture{};
    e.uid = t.uid();
    e.life = t.lifeToken();
  }
  return e;
}

// Looks up without creating or resetting an entry; the uid test hides one left by a freed texture
// at the same address.
const GpuTexture* GpuTextureCache::find(const Texture& t) const {
  auto it = textures_.find(&t);
  return it == textures_.end() || it->second.uid != t.uid() ? nullptr : &it->second;
}

GLuint GpuTextureCache::textureFor(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white_;
  GpuTexture& e = entry(*t);
  if (t->renderTarget) return e.rt.color ? e.rt.color : white_;
  if (e.tex && e.version == t->version()) return e.tex;
  t->ensurePixels();  // a picture made on first use is made now
  const bool coverage = t->format() == Texture::Format::Coverage;
  const size_t have = coverage ? t->coverage().size() : t->pixels().size();
  // Both arrays hold one element a texel, so with too short an array GL would read past its end.
  // The version is not recorded on this path, so the next request tries again.
  if (have < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height())) {
    if (!t->hasPixels() && !e.warnedNoPixels) {
      e.warnedNoPixels = true;
      log::warn("texture '" + t->name() + "' was freed after another renderer's upload; drawn white");
    }
    return white_;
  }
  if (!e.tex) glGenTextures(1, &e.tex);
  glBindTexture(GL_TEXTURE_2D, e.tex);
  // Rows are tightly packed. Under the default alignment of 4, a coverage row 5 texels wide would
  // be read as 8 bytes and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = coverage ? static_cast<const void*>(t->coverage().data()) : t->pixels().data();
#ifdef __EMSCRIPTEN__
  // WebGL 2 has no texture swizzle: there a coverage texture is an alpha texture (its colour,
  // black, is never used: glyphs are drawn with the alpha mask).
  const GLenum format = coverage ? GL_ALPHA : GL_RGBA;
  const GLenum internalFormat = coverage ? GL_ALPHA : GL_RGBA8;
#else
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  const GLenum internalFormat = coverage ? GL_R8 : GL_RGBA8;
#endif
  // Level 0 is allocated again only when the size or the format changes; otherwise its texels are
  // overwritten in place.
  const bool fresh = e.w != t->width() || e.h != t->height() || e.coverage != coverage;
  if (fresh) {
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE, data);
    e.w = t->width();
    e.h = t->height();
    e.coverage = coverage;
#ifndef __EMSCRIPTEN__
    // Coverage: one byte a texel, read as white with that alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, coverage ? GL_ONE : GL_RED);
    // Swizzle belongs to the texture object, so the colour case sets the plain mapping again for a
    // texture that held coverage before.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage ? GL_RED : GL_ALPHA);
#endif
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.w, e.h, format, GL_UNSIGNED_BYTE, data);
  }
  if (t->mipmaps) {
    // The smaller levels are halved here rather than by glGenerateMipmap: see mip_chain.h.
    const int channels = coverage ? 1 : 4;
    int level = 0;
    // Level 0 holds the full picture, so the increment puts the first smaller one at level 1.
    for (const MipLevel& m : mipChainBelow(static_cast<const uint8_t*>(data), e.w, e.h, channels)) {
      if (fresh)
        glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, m.width, m.height, 0, format, GL_UNSIGNED_BYTE,
                     m.texels.data());
      else
        glTexSubImage2D(GL_TEXTURE_2D, ++level, 0, 0, m.width, m.height, format, GL_UNSIGNED_BYTE, m.texels.data());
    }
  }
  const bool nearest = t->filter == Texture::Filter::Nearest;
  GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = t->mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e.version = t->version();
  ++stats_.textureUploads;
  // Comes after the last use of data, which points into the texture's own arrays: the texture may
  // free them once told.
  t->uploaded();
  return e.tex;
}

}  // namespace engine
