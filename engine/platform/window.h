#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0 on
// phones, or when asked), landscape 1280x720 unless told otherwise. On a machine with no
// display, SDL's "offscreen" video driver gives a real GL context on Mesa's llvmpipe: set
// SDL_VIDEODRIVER=offscreen (or WindowConfig::offscreen) and every frame is still drawn.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
  std::string title = "Highway";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool resizable = true;
  bool vsync = true;
  // Multisample count of the 3D picture; 0 for none. Automatic: 4 on a GPU, none on a
  // software rasteriser, where every sample is shaded on the CPU and 4x roughly doubles a
  // frame's cost (as the render scale is chosen for the GL).
  static constexpr int kAutomaticMsaa = -1;
  int msaa = kAutomaticMsaa;
  bool offscreen = false;   // force SDL's offscreen driver (no display needed)
  bool gles = false;        // ask for OpenGL ES 3.0 instead of desktop 3.3 core
};

class Window {
 public:
  // Opens the window and makes its GL context current. Null (with a message in *error) when
  // no window or context can be had.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size of the picture in pixels (the drawable, which high-DPI screens make larger than
  // the window's size in points).
  int width() const;
  int height() const;
  // Window size in points, the unit of SDL's mouse coordinates.
  void sizeInPoints(int& w, int& h) const;
  void setSize(int width, int height);
  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void setTitle(const std::string& title);

  // Shows the frame just drawn.
  void swap();
  void makeCurrent();

  bool isGles() const { return gles_; }
  bool isOffscreen() const { return offscreen_; }
  // The multisample count the renderer draws the 3D picture with (WindowConfig::msaa, or the
  // automatic count for this GL, at most what the driver offers); the window's own picture is
  // never multisampled.
  int samples() const { return samples_; }
  // "llvmpipe (LLVM ...)", "OpenGL ES 3.2 Mesa ...": for logs and benchmarks.
  std::string rendererName() const;
  std::string glVersion() const;
  // Whether the GL draws in software on the CPU (Mesa's llvmpipe or softpipe, SwiftShader):
  // every shaded pixel then costs CPU time.
  bool isSoftwareRenderer() const;

  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool gles_ = false;
  bool offscreen_ = false;
  int samples_ = 0;
};

}  // namespace engine
