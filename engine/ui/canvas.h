#pragma once
// Canvases and the components that shape what is under them.
//
// Canvas: the root of a screen-space overlay. Its rectangle covers the screen in canvas units
// (screen pixels divided by the scale factor); canvases draw in ascending sort order, over
// the 3D picture. A canvas inside another canvas is an ordinary widget unless it overrides
// sorting, in which case it draws at its own sort order (a drop-down list opening over
// everything is such a canvas).
// CanvasScaler: picks the root canvas's scale factor from the screen size.
// CanvasGroup: transparency, interactivity and touch-blocking for everything under it.
// RectMask2D: clips what is under it to its rectangle, for drawing and for touches.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  // Nested canvases only: draw at this canvas's own sort order.
  bool overrideSorting() const { return overrideSorting_; }
  void setOverrideSorting(bool o) { overrideSorting_ = o; }
  // Used when the canvas has no scaler.
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float s);

  // The scale from canvas units to screen pixels (a root canvas's; nested ones share it).
  float effectiveScale() const;
  bool isRoot() const;
  Canvas* rootCanvas();
  // Draws on its own: a root canvas or a nested one that overrides sorting.
  bool isSortingRoot() const { return isRoot() || overrideSorting_; }
  RectTransform* rectTransform() const { return ui::rectOf(&object()); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // Enabled canvases of a world that draw on their own, in drawing order.
  static std::vector<Canvas*> sortingRoots(const World& world);

 private:
  friend class RectTransform;
  // Places the root canvas over the screen; returns its size in canvas units.
  Vec2 applyScreen();

  int sortOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
};

class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatch { MatchWidthOrHeight, Expand, Shrink };

  Mode mode() const { return mode_; }
  void setMode(Mode m);
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  ScreenMatch screenMatchMode() const { return match_mode_; }
  void setScreenMatchMode(ScreenMatch m);
  // 0 fits the width, 1 the height; in between blends the two on a logarithmic scale.
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m);
  float scaleFactor() const { return constant_; }
  void setScaleFactor(float s);

  float scaleFor(Vec2 screen) const;
  // scale = 2 ^ lerp(log2(w / refW), log2(h / refH), match).
  static float matchScale(Vec2 screen, Vec2 reference, float match);

  void onEnable() override { ui::invalidateLayout(); }
  void onDisable() override { ui::invalidateLayout(); }

 private:
  Mode mode_ = Mode::ScaleWithScreenSize;
  ScreenMatch match_mode_ = ScreenMatch::MatchWidthOrHeight;
  Vec2 reference_{800.0f, 600.0f};
  float match_ = 0.0f;
  float constant_ = 1.0f;
};

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = clamp01(a); }
  bool interactable() const { return interactable_; }
  void setInteractable(bool i) { interactable_ = i; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool b) { blocksRaycasts_ = b; }
  // Ignores the groups above it.
  bool ignoreParentGroups() const { return ignoreParent_; }
  void setIgnoreParentGroups(bool i) { ignoreParent_ = i; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParent_ = false;
};

class RectMask2D : public Component {
 public:
  RectTransform* rectTransform() const { return ui::rectOf(&object()); }
};

namespace ui {

// What the canvas groups and masks above an object make of it.
struct Context {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  UiRect clip;  // screen pixels; w < 0: none
  Canvas* canvas = nullptr;  // the sorting canvas drawing it
};

// The context of an object, from the groups and masks above it (masks stop at a canvas that
// sorts on its own).
Context contextOf(const Object* object);
// Applies the groups and the mask on one object to a context.
void applyObject(const Object* object, Context& ctx);
// Transparency, interactivity and touch-blocking from the groups at and above an object.
bool groupsAllowInteraction(const Object* object);

// Visits a sorting canvas's subtree in drawing order: active objects only, nested canvases
// that sort on their own left to their own walk. The visitor returns false to skip an object's
// children.
template <class Visit>
void walk(Canvas* canvas, Visit&& visit) {
  Context root = contextOf(&canvas->object());
  root.canvas = canvas;
  struct Rec {
    static void go(Object* o, const Context& parent, Visit& v, Canvas* top) {
      if (!o->activeInHierarchy() || o->destroyed()) return;
      if (o != &top->object())
        if (auto* rt = findRect(o))
          if (Canvas* c = rt->parts().canvas; c && c->overrideSorting() && c->enabled()) return;
      Context ctx = parent;
      applyObject(o, ctx);
      if (!v(o, ctx)) return;
      for (size_t i = 0; i < o->childCount(); ++i) go(o->child(i), ctx, v, top);
    }
  };
  // The canvas object's own groups were applied by contextOf; undo nothing, start below.
  Context start = root;
  if (!visit(&canvas->object(), start)) return;
  for (size_t i = 0; i < canvas->object().childCount(); ++i) Rec::go(canvas->object().child(i), start, visit, canvas);
}

// Brings the layout of every canvas of a world up to date (inactive widgets included).
void layoutAll(const World& world);

}  // namespace ui

}  // namespace engine
