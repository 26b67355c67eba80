#pragma once
// A picture the renderer draws into: a colour texture (and a depth buffer), drawn through a
// multisampled twin when antialiasing is on and resolved into the texture afterwards. Depth is
// 32-bit float with no stencil (nothing draws with a stencil): a software rasteriser clears and
// tests it without packing depth and stencil into one word. Internal to the renderer.
#include <epoxy/gl.h>

namespace engine {

struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int w = 0, h = 0, samples = 0;
  bool withDepth = false;

  // Where drawing goes: the multisampled twin when there is one.
  GLuint drawFbo() const { return samples > 0 ? msFbo : fbo; }

  // Made anew when its size, samples or depth change; as it is otherwise.
  void ensure(int width, int height, int wantSamples, bool wantDepth);
  // Kept while it has room for `width` x `height` (drawn into from its corner), else made anew
  // at that size: a picture whose size moves every few seconds is not reallocated each time.
  void ensureRoom(int width, int height, int wantSamples, bool wantDepth);
  // The multisampled twin into the texture (nothing without one).
  void resolve() const;
  // Frees the GL objects; made again by the next ensure.
  void release();
};

}  // namespace engine
