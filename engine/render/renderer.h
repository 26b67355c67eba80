#pragma once
// Draws the world into the window at the end of every frame: every enabled camera (those
// rendering into textures first, then the screen's, each in depth order) with its image
// effects, then the overlays (UI canvases, labels) on top, then shows the frame.
//
//   auto window = Window::open(config);
//   EventPump events(*window);   world.addSystem(&events);
//   Renderer renderer(*window);  world.addSystem(&renderer);
//   renderer.requestScreenshot("shot.png");   // written at the end of the next frame
//
// With no window there is no Renderer: the components keep their data and nothing draws.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace engine {

class Window;

class Renderer : public WorldSystem {
 public:
  explicit Renderer(Window& window);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Notes when the frame began (for the render scale's choice, see adaptsScale).
  void beginFrame(World& world) override;
  // A new scene: before its first frame is drawn, what every mesh renderer of the world draws
  // with, shown or not yet (a pooled car, a police car waiting off the road), is made ready:
  // its mesh and its materials' textures (those that have their pixels) uploaded, the shader
  // variants they take in the scene's fog built, so none of it costs a frame when it first shows.
  void sceneChanged(World& world) override;
  // Draws the frame, writes a requested screenshot, and shows the frame (see presents).
  void endFrame(World& world) override;
  const char* phaseName() const override { return "renderer"; }

  // The parts of endFrame, for tools and tests: draw into the back buffer, then show it.
  void draw(World& world);
  void present();
  // Waits until the GPU has finished everything asked of it (benchmarks, timing).
  void finish();
  // Whether endFrame shows the frame; benchmarks measuring drawing alone may turn it off.
  bool presents = true;
  // Whether the overlay pass first runs the components' immediate-mode labels (onGui).
  bool drawsGui = true;
  // Whether this renderer may draw the 3D picture below the scale in force when the frames are
  // too slow (dynamic resolution, see DynamicResolution), as RenderScale::dynamic() says. Off
  // unless turned on, so tools, tests and benchmarks draw at the scale they set; the game turns
  // it on for a player's run. Only endFrame's frames are timed for it.
  bool adaptsScale = false;
  // Profiling: wait for each pass (camera, overlay) and time it into stats().passes. It stalls
  // the pipeline, so frames are slower with it on; benchmarks and --stats use it.
  bool timesPasses = false;

  // Reads back the picture now in the back buffer: after draw(), before present().
  // Row 0 is the bottom row, as in every Texture.
  Texture readFrame();
  // What a camera last drew into a texture it renders into; false when it has not drawn yet.
  bool readRenderTarget(const Texture& target, Texture& out);

  // Writes the next frame drawn to a PNG file, read back before the frame is shown.
  void requestScreenshot(std::filesystem::path png);
  bool screenshotPending() const;
  // The outcome of the last screenshot written: false if the file could not be written.
  bool lastScreenshotOk() const;

  struct Stats {
    int cameras = 0;         // cameras drawn
    int drawCalls = 0;       // meshes and overlay batches
    int triangles = 0;
    int culled = 0;          // renderers outside every camera's view
    int overlayBatches = 0;
    int meshUploads = 0;     // mesh arrays sent to the GPU this frame
    int textureUploads = 0;
    int camerasSkipped = 0;  // texture cameras keeping last frame's picture (renderInterval)
    float scale = 1;         // the screen's 3D picture's share of the screen's size
    struct Pass {
      std::string name;  // the camera's object, or "overlay"
      int drawCalls = 0, triangles = 0;
      double ms = 0;     // only with timesPasses
      // Pixels written (that passed the depth test; samples when multisampled), only with
      // timesPasses on desktop GL.
      double pixels = 0;
    };
    std::vector<Pass> passes;  // only with timesPasses
  };
  // Figures of the last frame drawn.
  const Stats& stats() const;

  // False if a built-in shader failed to build (logged); nothing 3D is drawn then.
  bool ready() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
