#pragma once
// Draws the UI over the 3D picture: every canvas of a world in sort order, widgets in
// hierarchy order, then the immediate-mode labels. Hand it to the renderer as an overlay
// source; headless code (tests, benchmarks, dumps) calls build() directly.
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class UiOverlay : public OverlaySource {
 public:
  explicit UiOverlay(World& world) : world_(world) {}

  // Appends to out. Runs every component's onGui (World::drawGui) to collect labels, so the
  // renderer need not call drawGui itself.
  void buildOverlay(DrawList2D& out, int screenWidth, int screenHeight) override;
  void build(DrawList2D& out);

  // Whether onGui runs as part of the build (on by default).
  bool runGui = true;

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
