/*
 * Makes, reuses, resolves and frees the GL objects of a render target, with a nonzero fbo as the
 * sign that they exist. A new set is made by ensure alone, after release has freed the old one.
 * When ensure builds or resolve copies, framebuffer 0 is left bound, so callers bind their own
 * target afterwards.
 */
#include "engine/render/render_target.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void RenderTarget::ensure(int width, int height, int wantSamples, bool wantDepth) {
  if (fbo && w == width && h == height && samples == wantSamples && withDepth == wantDepth) return;
  release();
  w = width;
  h = height;
  samples = wantSamples;
  withDepth = wantDepth;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has level 0 only; GL's default minifying filter expects mipmaps and would leave it
  // incomplete for sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  // With samples, depth testing happens in the twin, so the texture's own framebuffer gets no
  // depth buffer.
  if (withDepth && samples == 0) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  if (samples > 0) {
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    if (withDepth) {
      glGenRenderbuffers(1, &msDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT32F, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    }
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    log::error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::ensureRoom(int width, int height, int wantSamples, bool wantDepth) {
  // A target of 800x600 serves 640x480 as it is, so w and h may exceed the size asked for; 900x500
  // remakes it at exactly that.
  if (fbo && w >= width && h >= height && samples == wantSamples && withDepth == wantDepth) return;
  ensure(width, height, wantSamples, wantDepth);
}

void RenderTarget::resolve() const {
  if (samples == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  // Both rectangles match because a multisampled blit cannot scale. Only colour is copied. An
  // enabled scissor test clips the blit, so it must be off or cover the whole target.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (msFbo) glDeleteFramebuffers(1, &msFbo);
  if (color) glDeleteTextures(1, &color);
  for (GLuint* rb : {&depth, &msColor, &msDepth})
    if (*rb) glDeleteRenderbuffers(1, rb);
  // Zeroed names make a second release harmless and send the next ensure past its early return.
  // There is no destructor, so the owner calls this while the GL context is current.
  fbo = color = depth = msFbo = msColor = msDepth = 0;
  w = h = 0;
}

}  // namespace engine
