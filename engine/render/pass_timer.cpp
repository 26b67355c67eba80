/*
 * Times one pass from construction to done(), which must be called exactly once while timing is
 * on; timed passes cannot overlap, as GL allows one active query per target.
 */
#include "engine/render/pass_timer.h"

namespace engine {

PassTimer::PassTimer(Renderer::Stats& stats, bool on, bool gles)
    : stats_(stats), on_(on), gles_(gles), draws_(stats.drawCalls), triangles_(stats.triangles) {
  if (!on_) return;
  glFinish();
  glGenQueries(1, &query_);
  glBeginQuery(target(), query_);
  t0_ = std::chrono::steady_clock::now();
}

void PassTimer::done(const std::string& name) {
  if (!on_) return;
  glEndQuery(target());
  // Without this wait the clock would cover little more than issuing the calls.
  glFinish();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
  GLuint written = 0;
  glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &written);
  glDeleteQueries(1, &query_);
  stats_.passes.push_back({name, stats_.drawCalls - draws_, stats_.triangles - triangles_, ms, static_cast<double>(written)});
}

}  // namespace engine
