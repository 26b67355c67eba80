#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/device.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The window's own picture is colour only: the renderer draws the 3D picture, with its depth
// buffer and any multisampling, into a target of its own and shows it on the window before the
// UI goes on top, so a depth buffer here would only be cleared and never used (and in software
// its mere presence makes every pass over the window slower).
void setContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<Window> {
    if (error) *error = message;
    return nullptr;
  };
  if (config.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // The game, not the desktop, decides when the screen may sleep (see EventPump).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no video device (") + SDL_GetError() +
                "); on a machine without a display set SDL_VIDEODRIVER=offscreen");
  SDL_InitSubSystem(SDL_INIT_SENSOR);  // the accelerometer, where there is one; optional

  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->offscreen_ = driver && std::string(driver) == "offscreen";
  w->fullscreen_ = config.fullscreen;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = config.width > 0 ? config.width : 1280;
  int height = config.height > 0 ? config.height : 720;

  std::string lastError;
#ifdef __EMSCRIPTEN__
  const bool gles = true;  // a browser's GL is WebGL 2, that is OpenGL ES 3.0
#else
  const bool gles = config.gles;
#endif
  setContextAttributes(gles);
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    lastError = SDL_GetError();
  } else {
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) lastError = SDL_GetError();
  }
  if (!w->context_)
    return fail(std::string("cannot create an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") +
                " context: " + lastError);
  w->gles_ = !epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  if (version < (w->gles_ ? 30 : 33)) return fail("the GL context is too old: " + w->glVersion());
  // What the driver offers for the 3D picture, at most what was asked.
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int wanted = config.msaa == WindowConfig::kAutomaticMsaa ? (w->isSoftwareRenderer() ? 0 : 4) : config.msaa;
  w->samples_ = std::clamp(wanted, 0, static_cast<int>(most));

  if (config.vsync) {
    // Adaptive sync where offered, else plain vsync; the offscreen driver has neither.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  Device::setScreenSize(w->width(), w->height());
  log::info("window " + std::to_string(w->width()) + "x" + std::to_string(w->height()) + " on " +
            w->rendererName() + " (" + w->glVersion() + ")");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::sizeInPoints(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void Window::setSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  Device::setScreenSize(this->width(), this->height());
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
  Device::setScreenSize(width(), height());
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

std::string Window::rendererName() const {
#ifdef __EMSCRIPTEN__
  // WebGL calls itself "WebKit WebGL"; the driver beneath (a GPU's, or SwiftShader on the CPU)
  // is named by the debug-renderer extension where the browser offers it.
  if (char* unmasked = reinterpret_cast<char*>(EM_ASM_INT({
        var ext = GLctx ? GLctx.getExtension("WEBGL_debug_renderer_info") : null;
        var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
        return name ? allocateUTF8(name) : 0;
      }))) {
    std::string name = unmasked;
    std::free(unmasked);
    return name;
  }
#endif
  const GLubyte* s = glGetString(GL_RENDERER);
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

std::string Window::glVersion() const {
  const GLubyte* s = glGetString(GL_VERSION);
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

bool Window::isSoftwareRenderer() const {
  const std::string name = rendererName();
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace engine
