#pragma once
// The rectangle of a widget, laid out inside its parent's rectangle.
//
// Anchors (0..1 fractions of the parent's rectangle) say where the widget hangs; when the two
// anchors differ on an axis the widget stretches with its parent on that axis. The pivot
// (0..1 inside the widget's own rectangle) is the point the anchored position places, and the
// point the object's rotation and scale turn about. Rotation and scale are the object's local
// rotation and scale; the object's local position is kept equal to what the anchors and the
// anchored position give, and code that moves the object directly moves the anchored position
// with it.
//
// Units are canvas units; on a screen-space canvas world coordinates are screen pixels
// (origin bottom-left, y up), so world corners are screen points.
//
// Layout runs lazily: a query recomputes a rectangle only when a layout setting, the screen
// size or the hierarchy above it changed since it was last computed.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  // The pivot's offset from the anchor reference point (follows direct moves of the object).
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 v);
  // The size minus the part the stretched anchors give.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);
  // Distances of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Sets the size whatever the anchors (sizeDelta is adjusted).
  void setSize(Vec2 size);
  // Fills the parent: anchors 0..1, no offsets.
  void stretchToParent();

  // The rectangle in local units: x, y are the lower-left corner relative to the pivot.
  UiRect rect() const;
  Vec2 size() const;
  // World corners in the order lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> worldCorners() const;
  // Axis-aligned bounds of the corners in screen pixels (origin bottom-left).
  UiRect screenRect() const;
  Vec2 screenCenter() const;
  // Axis-aligned bounds in the root canvas's units, origin at the canvas's lower-left corner.
  UiRect canvasRect() const;
  // The point under a screen position, in local units relative to the pivot; false when the
  // widget's plane is edge-on to the screen.
  bool screenToLocal(Vec2 screen, Vec2& local) const;
  bool containsScreenPoint(Vec2 screen) const;

  // The nearest canvas at or above this widget, and the outermost one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  // Brings this rectangle (and those above it) up to date; the queries above call it.
  void ensureLayout() const;

  // The UI components on this object, looked up once and kept until its components change
  // (drawing and touch tests ask for them every frame).
  struct Parts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    std::vector<Graphic*> graphics;
  };
  const Parts& parts() const;

  void awake() override;

 private:
  friend class Canvas;
  // Lays the rectangle out again if anything it depends on changed. Not update(): that is the
  // per-frame moment, and layout runs only when a query or a layout pass asks for it.
  void layoutIfChanged();
  void updateNow();
  void syncFromTransform();
  void writeLocalPosition();

  Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
  Vec2 anchoredPos_{0.0f};
  Vec2 sizeDelta_{100.0f};

  // Layout cache.
  uint64_t gen_ = 0;
  uint64_t checkedGen_ = 0, checkedHierarchy_ = 0;  // the counters when last brought up to date
  const Object* parentSeen_ = nullptr;
  uint64_t parentStamp_ = 0;
  uint64_t stamp_ = 0;
  Vec2 size_{0.0f};
  Vec2 anchorRef_{0.0f};
  Vec3 writtenLocal_{0.0f};
  bool placed_ = false;
  Weak<RectTransform> parentRect_;

  mutable Parts parts_;
  mutable size_t partsCount_ = static_cast<size_t>(-1);
  mutable const Component* partsLast_ = nullptr;
};

namespace ui {
// Bumped whenever anything that layout depends on changes; rectangles compare against it.
uint64_t layoutGeneration();
void invalidateLayout();
// Notices a new screen size (read from Device) and invalidates layout if it changed.
void checkScreen();

// The widget's rectangle component, added when the object has none.
RectTransform* rectOf(Object* object);
// The object's rectangle component, or null (quick when it is the first component, as usual).
RectTransform* findRect(const Object* object);

bool contains(const UiRect& r, Vec2 p);
// Intersection; an unclipped rectangle (w < 0) is the whole plane.
UiRect intersect(const UiRect& a, const UiRect& b);
bool overlaps(const UiRect& a, const UiRect& b);
}  // namespace ui

}  // namespace engine
