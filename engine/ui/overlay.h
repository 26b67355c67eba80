#pragma once
// Draws the UI over the 3D picture: every canvas of a world in sort order, widgets in
// hierarchy order, then the immediate-mode labels made this frame. Register it with
// addOverlaySource (the renderer runs the components' onGui just before asking it);
// headless code (tests, benchmarks) calls build() directly.
//
//   UiOverlay overlay(world);  addOverlaySource(&overlay);
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class UiOverlay : public OverlaySource {
 public:
  explicit UiOverlay(World& world) : world_(world) {}
  ~UiOverlay() override;
  UiOverlay(const UiOverlay&) = delete;
  UiOverlay& operator=(const UiOverlay&) = delete;

  // Appends to out.
  void buildOverlay(DrawList2D& out, int screenWidth, int screenHeight) override;
  void build(DrawList2D& out);

  // Whether the build itself runs the components' onGui (World::drawGui) first: for a
  // renderer told not to (Renderer::drawsGui false) and for headless builds.
  bool runGui = false;

  struct Stats {
    int canvases = 0;
    int graphics = 0;
    int labels = 0;
  };
  const Stats& lastStats() const { return stats_; }

 private:
  World& world_;
  Stats stats_;
};

}  // namespace engine
