#pragma once
// Immediate-mode labels: a component's onGui() calls Gui::label each time the interface is
// drawn, and the label shows for that frame only. Rectangles are screen pixels with the origin
// at the bottom-left, like every other screen position; labels draw over all canvases.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/text_layout.h"

namespace engine {

struct GuiStyle {
  int fontSize = 14;  // pixels
  Vec4 color{1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  bool bold = false;
  Vec4 background{0.0f};  // alpha 0: none
};

class Gui {
 public:
  static void label(const UiRect& rect, std::string_view text, const GuiStyle& style = {});

  struct Label {
    UiRect rect;
    std::string text;
    GuiStyle style;
    uint64_t frame = 0;
  };
  // The labels made this frame, in order (the overlay takes them each frame); labels left
  // from earlier frames are dropped.
  static std::vector<Label> take();
  // Appends labels as triangles (the overlay does this after the canvases).
  static void draw(const std::vector<Label>& labels, DrawList2D& out);
};

}  // namespace engine
