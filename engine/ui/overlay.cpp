/*
 * Builds the UI draw list in a fixed order: atlas trimming, layout, canvas graphics, then labels.
 * Layout comes before the walk because the graphics are drawn from its results, and the counts in
 * stats_ start afresh with each build.
 */
#include "engine/ui/overlay.h"

#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"

namespace engine {

UiOverlay::~UiOverlay() { removeOverlaySource(this); }

void UiOverlay::buildOverlay(DrawList2D& out, int, int) { build(out); }

void UiOverlay::build(DrawList2D& out) {
  // Between two draw lists: a full glyph atlas may be emptied now and refilled below.
  Font::trimAllAtlases();
  ui::layoutAll(world_);
  stats_ = Stats{};
  for (Canvas* canvas : Canvas::sortingRoots(world_)) {
    ++stats_.canvases;
    ui::walk(canvas, [&](Object* o, const ui::Context& ctx) {
      RectTransform* rt = ui::findRect(o);
      if (!rt) return true;
      for (Graphic* g : rt->parts().graphics) {
        if (!g->isActiveAndEnabled()) continue;
        g->populate(out, ctx);
        ++stats_.graphics;
      }
      return true;
    });
  }
  // Must come before Gui::take, or labels made by these onGui calls would miss this list.
  if (runGui) world_.drawGui();
  auto labels = Gui::take();
  stats_.labels = static_cast<int>(labels.size());
  Gui::draw(labels, out);
}

}  // namespace engine
