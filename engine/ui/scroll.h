#pragma once
// Scrolling: Scrollbar (a handle sliding along a track, value 0..1) and ScrollRect (content
// dragged inside a clipped viewport, with inertia, elastic edges and linked scroll bars).
#include "engine/core/weak.h"
#include "engine/ui/selectable.h"

namespace engine {

class Scrollbar : public Selectable, public InitializePotentialDragHandler, public BeginDragHandler, public DragHandler {
 public:
  // A bar follows its view; the menu focus goes to the view's widgets, not to the bar.
  Scrollbar() { navigation().mode = Navigation::Mode::None; }
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Signal<float> onValueChanged;

  // The handle slides inside its parent's rectangle.
  RectTransform* handleRect() const { return handle_.get(); }
  void setHandleRect(RectTransform* h) { handle_ = Weak<RectTransform>(h); }
  Direction direction() const { return direction_; }
  void setDirection(Direction d) { direction_ = d; }
  // 0..1; the handle's position along the track.
  float value() const { return value_; }
  void setValue(float v) { set(v, true); }
  void setValueWithoutNotify(float v) { set(v, false); }
  // 0..1; the handle's share of the track.
  float size() const { return size_; }
  void setSize(float s) { size_ = clamp01(s); }
  // 0 or 1: continuous; otherwise the value snaps to this many positions.
  int numberOfSteps() const { return steps_; }
  void setNumberOfSteps(int n) { steps_ = std::max(0, n); }

  void lateUpdate() override;
  void onEnable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onInitializePotentialDrag(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 private:
  void set(float v, bool notify);
  void placeHandle();
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  RectTransform* container() const;

  Weak<RectTransform> handle_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int steps_ = 0;
  Vec2 dragOffset_{0};
  bool dragOk_ = false;
};

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  // Sent with the normalised position whenever the content moved.
  Signal<Vec2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* c) { content_ = Weak<RectTransform>(c); }
  // The clipped window onto the content; this object's own rectangle unless set.
  RectTransform* viewport() const;
  void setViewport(RectTransform* v) { viewport_ = Weak<RectTransform>(v); }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool h) { horizontal_ = h; }
  bool vertical() const { return vertical_; }
  void setVertical(bool v) { vertical_ = v; }
  Movement movementType() const { return movement_; }
  void setMovementType(Movement m) { movement_ = m; }
  // Seconds an elastic edge takes to spring back, roughly.
  float elasticity() const { return elasticity_; }
  void setElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void setInertia(bool i) { inertia_ = i; }
  // The share of the velocity left after one second of free scrolling.
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float d) { deceleration_ = clamp01(d); }

  Scrollbar* horizontalScrollbar() const { return hbar_.get(); }
  void setHorizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const { return vbar_.get(); }
  void setVerticalScrollbar(Scrollbar* s);

  // Canvas units a second.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }

  // 0..1 on each axis: (0, 0) shows the content's lower-left end, (0, 1) its top.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }

  void onDisable() override;
  void onDestroy() override;
  void lateUpdate() override;
  void onInitializePotentialDrag(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

 private:
  struct Bounds {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
  };
  Bounds viewBounds() const;
  Bounds contentBounds() const;
  Vec2 offsetFor(Vec2 delta) const;
  void setContentPosition(Vec2 p);
  void setNormalized(float v, int axis);
  void updateScrollbars();
  void linkBar(Weak<Scrollbar>& slot, Signal<float>::Id& id, Scrollbar* s, int axis);

  Weak<RectTransform> content_, viewport_;
  bool horizontal_ = true, vertical_ = true;
  Movement movement_ = Movement::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  Weak<Scrollbar> hbar_, vbar_;
  Signal<float>::Id hbarListener_ = 0, vbarListener_ = 0;

  Vec2 velocity_{0};
  bool dragging_ = false;
  Vec2 pointerStart_{0}, contentStart_{0}, prevPosition_{0};
  Vec2 lastNormalized_{-1};
  bool hasPrev_ = false;
};

}  // namespace engine
