#pragma once
// The profile of one pass of a frame (a camera, the picture, the overlays), with timesPasses:
// the GPU is waited for before and after and the time between goes into stats().passes, with
// the pass's draw calls and triangles, and the pixels it wrote (an occlusion query: against
// the pass's area they give its overdraw). It stalls the pipeline. Internal to the renderer.
#include <epoxy/gl.h>

#include <chrono>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

class PassTimer {
 public:
  // Starts timing when `on`; off, it does nothing. `gles`: ES 3.0 only answers whether any
  // pixels were written, desktop GL counts them.
  PassTimer(Renderer::Stats& stats, bool on, bool gles);
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;
  // The pass ended: its figures go into the stats under this name.
  void done(const std::string& name);

 private:
  GLenum target() const { return gles_ ? GL_ANY_SAMPLES_PASSED : GL_SAMPLES_PASSED; }

  Renderer::Stats& stats_;
  bool on_, gles_;
  int draws_, triangles_;
  GLuint query_ = 0;
  std::chrono::steady_clock::time_point t0_;
};

}  // namespace engine
