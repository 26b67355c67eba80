#pragma once
// Building widgets from code: screens and layouts are declared as calls to these, each of
// which creates a named object under a parent with its rectangle placed and its components
// set up with plain defaults that the caller then adjusts.
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Where a widget goes in its parent.
struct Place {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  Vec2 position{0.0f};
  Vec2 size{100.0f};

  // Hung at a point of the parent (0..1 on each axis; also the widget's own pivot), offset by
  // position, with a fixed size.
  static Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }
  // Centred at an offset from the parent's centre.
  static Place centre(Vec2 position, Vec2 size) { return at(Vec2(0.5f), position, size); }
  // Fills the parent less the insets (left, bottom, right, top).
  static Place fill(Vec4 insets = Vec4(0)) {
    Place p;
    p.anchorMin = Vec2(0);
    p.anchorMax = Vec2(1);
    p.size = Vec2(-(insets.x + insets.z), -(insets.y + insets.w));
    p.position = Vec2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f);
    return p;
  }
};

void apply(RectTransform* rt, const Place& place);

// A root canvas with a scaler matching the reference resolution by width-or-height.
Canvas* makeCanvas(World& world, std::string name, Vec2 referenceResolution = Vec2(1280, 720), float match = 0.5f,
                   int sortOrder = 0);
// An empty rectangle (a group of widgets).
RectTransform* makeNode(Object* parent, std::string name, const Place& place);
Image* makeImage(Object* parent, std::string name, const Place& place, Vec4 color = Vec4(1.0f));
Text* makeText(Object* parent, std::string name, const Place& place, std::string text, int fontSize = 24,
               Vec4 color = Vec4(1.0f), TextAnchor alignment = TextAnchor::MiddleCenter);
// A button: an Image (the button's look) with a child text "Text" for its label.
Button* makeButton(Object* parent, std::string name, const Place& place, std::string label, int fontSize = 24,
                   Vec4 color = Vec4(0.22f, 0.24f, 0.3f, 1.0f), Vec4 textColor = Vec4(1.0f));
// A check box "Background" with a "Checkmark", and a "Label" beside it.
Toggle* makeToggle(Object* parent, std::string name, const Place& place, std::string label, bool isOn = false,
                   int fontSize = 24);
// A drop-down: an Image with a caption text "Label" and an "Arrow".
Dropdown* makeDropdown(Object* parent, std::string name, const Place& place, const std::vector<std::string>& options,
                       int fontSize = 24);
// A track with a "Sliding Area/Handle".
Scrollbar* makeScrollbar(Object* parent, std::string name, const Place& place,
                         Scrollbar::Direction direction = Scrollbar::Direction::BottomToTop);
// A clipped view: "Viewport" (masked) holding "Content" (anchored at the top, the given
// size), with a vertical scroll bar "Scrollbar Vertical" when asked.
ScrollRect* makeScrollView(Object* parent, std::string name, const Place& place, Vec2 contentSize,
                           bool verticalBar = true);

}  // namespace engine::ui
