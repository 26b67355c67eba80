/*
 * Implements a scrollbar and a scrolling view that can drive each other. The scrollbar turns its
 * value and size into handle anchors, and pointer input on the track back into a value. The scroll
 * view moves its content's anchored position: drags set it directly, while lateUpdate applies the
 * spring and inertia, refreshes the bars and reports a changed position. A bar's change signal
 * reaches the view through setNormalized, and the view writes back to its bars without notifying,
 * so the two do not loop.
 */
#include "engine/ui/scroll.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------- Scrollbar

RectTransform* Scrollbar::container() const {
  RectTransform* h = handle_.get();
  if (!h || !h->object().parent()) return nullptr;
  return h->object().parent()->get<RectTransform>();
}

void Scrollbar::set(float v, bool notify) {
  v = clamp01(v);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. One step or fewer leaves the value continuous
  // and avoids dividing by zero.
  if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  if (v == value_) return;
  value_ = v;
  placeHandle();
  if (notify) onValueChanged.invoke(v);
}

// The handle's anchors span size_ of the track, and the value shifts it over what remains. Size
// 0.2 and value 0.25 give a movement of 0.2, so the handle covers 0.2..0.4, or 0.6..0.8 when
// reversed. Across the axis it fills the track.
void Scrollbar::placeHandle() {
  RectTransform* h = handle_.get();
  if (!h) return;
  const int ax = axis();
  float movement = value_ * (1.0f - size_);
  float lo = reversed() ? 1.0f - movement - size_ : movement;
  Vec2 amin = h->anchorMin(), amax = h->anchorMax();
  Vec2 nmin(0), nmax(1);
  nmin[ax] = lo;
  nmax[ax] = lo + size_;
  // lateUpdate comes here repeatedly, and setAnchors invalidates layout for every rectangle, so
  // unchanged anchors are not written.
  if (nmin != amin || nmax != amax) h->setAnchors(nmin, nmax);
}

void Scrollbar::onEnable() {
  Selectable::onEnable();
  placeHandle();
}

void Scrollbar::lateUpdate() { placeHandle(); }

void Scrollbar::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!isInteractable()) return;
  RectTransform* h = handle_.get();
  RectTransform* c = container();
  if (!h || !c || h->containsScreenPoint(e.position)) return;
  // A press on the track beside the handle pages one handle's length toward the pointer.
  Vec2 local;
  if (!c->screenToLocal(e.position, local)) return;
  UiRect hr = h->rect();
  // The handle's centre goes through world space into the track's local space, where it can be
  // compared with the pointer.
  Vec3 centreWorld = h->object().transformPoint(Vec3(hr.x + hr.w * 0.5f, hr.y + hr.h * 0.5f, 0.0f));
  Vec2 handleCentre(c->object().inverseTransformPoint(centreWorld));
  const int ax = axis();
  float side = local[ax] < handleCentre[ax] ? -1.0f : 1.0f;
  if (reversed()) side = -side;
  float step = size_ > 0 ? size_ : 0.1f;
  setValue(value_ + side * step);
}

void Scrollbar::onInitializePotentialDrag(const PointerEvent&) {}

void Scrollbar::onBeginDrag(const PointerEvent& e) {
  // Cleared first, so that a drag which fails to start here is ignored by onDrag.
  dragOk_ = false;
  if (!isInteractable()) return;
  RectTransform* h = handle_.get();
  RectTransform* c = container();
  if (!h || !c) return;
  // A press outside the handle leaves the offset at zero, and the handle's centre then jumps to
  // the pointer.
  dragOffset_ = Vec2(0);
  // Grabbing the handle keeps the grab point under the pointer.
  Vec2 local;
  if (h->containsScreenPoint(e.pressPosition) && h->screenToLocal(e.pressPosition, local)) {
    UiRect hr = h->rect();
    dragOffset_ = local - Vec2(hr.x + hr.w * 0.5f, hr.y + hr.h * 0.5f);
  }
  dragOk_ = true;
}

void Scrollbar::onDrag(const PointerEvent& e) {
  if (!dragOk_ || !isInteractable()) return;
  RectTransform* c = container();
  if (!c) return;
  Vec2 local;
  if (!c->screenToLocal(e.position, local)) return;
  UiRect cr = c->rect();
  const int ax = axis();
  float track = ax == 0 ? cr.w : cr.h;
  // The handle's start can travel only over the part of the track it does not cover. On a track of
  // 200 with size 0.2 that is 160; a centre at 100 means a start at 80 and a value of 0.5. A
  // handle that fills the track leaves nothing to divide by.
  float remaining = track * (1.0f - size_);
  if (remaining <= 0) return;
  float centre = local[ax] - dragOffset_[ax] - (ax == 0 ? cr.x : cr.y);
  float start = centre - track * size_ * 0.5f;
  float v = start / remaining;
  setValue(reversed() ? 1.0f - v : v);
}

// ---------------------------------------------------------------- ScrollRect

namespace {

// Dampens an overshoot so that it approaches viewSize without reaching it, keeping the sign. An
// overshoot of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float rubber(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target (the usual game smoothing step).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays between 0 and 1 for positive dt, so long
  // frames do not make the spring blow up.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

// Without a set viewport the view's own object serves, and rectOf adds a rectangle to it if there
// is none.
RectTransform* ScrollRect::viewport() const {
  if (auto* v = viewport_.get()) return v;
  return ui::rectOf(&object());
}

// The old bar's listener must go before its id is overwritten, or it could no longer be removed.
// The listener holds only a weak reference, so a bar that outlives this view does nothing. Passing
// null just unlinks.
void ScrollRect::linkBar(Weak<Scrollbar>& slot, Signal<float>::Id& id, Scrollbar* s, int axis) {
  if (Scrollbar* old = slot.get()) old->onValueChanged.removeListener(id);
  id = 0;
  slot = Weak<Scrollbar>(s);
  if (s) {
    Weak<ScrollRect> self(this);
    id = s->onValueChanged.addListener([self, axis](float v) {
      if (ScrollRect* r = self.get()) r->setNormalized(v, axis);
    });
  }
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* s) { linkBar(hbar_, hbarListener_, s, 0); }
void ScrollRect::setVerticalScrollbar(Scrollbar* s) { linkBar(vbar_, vbarListener_, s, 1); }

void ScrollRect::onDestroy() {
  if (Scrollbar* b = hbar_.get()) b->onValueChanged.removeListener(hbarListener_);
  if (Scrollbar* b = vbar_.get()) b->onValueChanged.removeListener(vbarListener_);
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = Vec2(0);
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
  UiRect r = viewport()->rect();
  return {Vec2(r.x, r.y), Vec2(r.x + r.w, r.y + r.h)};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
  RectTransform* c = content_.get();
  if (!c) return {};
  RectTransform* v = viewport();
  // Inverted extremes, so the first corner replaces both.
  Bounds b{Vec2(std::numeric_limits<float>::max()), Vec2(-std::numeric_limits<float>::max())};
  for (const Vec3& w : c->worldCorners()) {
    Vec2 l(v->object().inverseTransformPoint(w));
    b.min = glm::min(b.min, l);
    b.max = glm::max(b.max, l);
  }
  // Content smaller than the view is treated as view-sized, grown around its pivot.
  Bounds view = viewBounds();
  Vec2 pivot = c->pivot();
  for (int ax = 0; ax < 2; ++ax) {
    float diff = view.size()[ax] - b.size()[ax];
    if (diff > 0) {
      // With a view 300 high, content 100 high and pivot.y 1, the missing 200 is all added below
      // and the top edge stays.
      b.min[ax] -= diff * pivot[ax];
      b.max[ax] += diff * (1.0f - pivot[ax]);
    }
  }
  return b;
}

// Returns the correction that brings the content back over the view if it were moved by delta.
// With the view at 0..300 and content at 0..500, a delta of 20 opens a gap on the left and gives
// -20. Zero means no gap on the axes that scroll.
Vec2 ScrollRect::offsetFor(Vec2 delta) const {
  Vec2 offset(0);
  if (movement_ == Movement::Unrestricted || !content_.get()) return offset;
  Bounds view = viewBounds(), cb = contentBounds();
  Vec2 mn = cb.min + delta, mx = cb.max + delta;
  if (horizontal_) {
    if (mn.x > view.min.x)
      offset.x = view.min.x - mn.x;
    else if (mx.x < view.max.x)
      offset.x = view.max.x - mx.x;
  }
  if (vertical_) {
    if (mx.y < view.max.y)
      offset.y = view.max.y - mx.y;
    else if (mn.y > view.min.y)
      offset.y = view.min.y - mn.y;
  }
  return offset;
}

void ScrollRect::setContentPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  if (!horizontal_) p.x = now.x;
  if (!vertical_) p.y = now.y;
  if (p != now) c->setAnchoredPosition(p);
}

// The share of the hidden length lying before the view's lower edge. For a view at 0..300 and
// content at -100..400, 200 is hidden and the result is 100 / 200 = 0.5. Content that fits has no
// such range and reports 0 or 1.
Vec2 ScrollRect::normalizedPosition() const {
  Bounds view = viewBounds(), cb = contentBounds();
  Vec2 out(0);
  for (int ax = 0; ax < 2; ++ax) {
    float hidden = cb.size()[ax] - view.size()[ax];
    if (hidden <= 0.001f)
      out[ax] = view.min[ax] > cb.min[ax] + 0.001f ? 1.0f : 0.0f;
    else
      out[ax] = (view.min[ax] - cb.min[ax]) / hidden;
  }
  return out;
}

// The inverse of normalizedPosition on one axis: it finds where the content's lower edge should
// lie and moves by the difference. A real move also clears the velocity, so inertia does not carry
// the content off the chosen place.
void ScrollRect::setNormalized(float v, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  Bounds view = viewBounds(), cb = contentBounds();
  float hidden = cb.size()[axis] - view.size()[axis];
  float wantMin = view.min[axis] - v * hidden;
  Vec2 pos = c->anchoredPosition();
  float move = wantMin - cb.min[axis];
  if (std::fabs(move) > 0.001f) {
    pos[axis] += move;
    c->setAnchoredPosition(pos);
    velocity_[axis] = 0;
  }
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  setNormalized(p.x, 0);
  setNormalized(p.y, 1);
}

void ScrollRect::updateScrollbars() {
  Bounds view = viewBounds(), cb = contentBounds();
  Vec2 n = normalizedPosition();
  if (Scrollbar* b = hbar_.get()) {
    // Overscrolling shortens the handle: a view of 300 over content of 500 gives 0.6, and 50 past
    // the edge gives 250 / 500 = 0.5.
    b->setSize(cb.size().x > 0 ? clamp01((view.size().x - std::fabs(offsetFor(Vec2(0)).x)) / cb.size().x) : 1.0f);
    b->setValueWithoutNotify(n.x);
  }
  if (Scrollbar* b = vbar_.get()) {
    b->setSize(cb.size().y > 0 ? clamp01((view.size().y - std::fabs(offsetFor(Vec2(0)).y)) / cb.size().y) : 1.0f);
    b->setValueWithoutNotify(n.y);
  }
}

void ScrollRect::onInitializePotentialDrag(const PointerEvent&) { velocity_ = Vec2(0); }

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  if (!isActiveAndEnabled() || !content_.get()) return;
  // From where the finger went down, so the content stays under it from the start.
  Vec2 local;
  if (!viewport()->screenToLocal(e.pressPosition, local)) return;
  pointerStart_ = local;
  contentStart_ = content_.get()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  RectTransform* c = content_.get();
  if (!c) return;
  Vec2 local;
  if (!viewport()->screenToLocal(e.position, local)) return;
  // Measured from the start of the drag rather than added up per event, so the elastic damping
  // below does not accumulate.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  // Past an edge the content follows the finger less and less.
  Vec2 off = offsetFor(pos - c->anchoredPosition());
  pos += off;
  // pos now sits exactly at the edge. off points back toward it, so subtracting the damped amount
  // lets part of the overshoot show again.
  if (movement_ == Movement::Elastic) {
    Vec2 view = viewBounds().size();
    if (off.x != 0) pos.x -= rubber(off.x, view.x);
    if (off.y != 0) pos.y -= rubber(off.y, view.y);
  }
  setContentPosition(pos);
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::lateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  float dt = Time::unscaledDelta();
  // The spring and the velocity estimate divide by dt, so a frame with no elapsed time skips both.
  if (dt > 0) {
    Vec2 offset = offsetFor(Vec2(0));
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
      for (int ax = 0; ax < 2; ++ax) {
        if (movement_ == Movement::Elastic && offset[ax] != 0) {
          float speed = velocity_[ax];
          pos[ax] = smoothDamp(pos[ax], pos[ax] + offset[ax], speed, elasticity_, dt);
          if (std::fabs(speed) < 1.0f) speed = 0;
          velocity_[ax] = speed;
        } else if (inertia_) {
          // deceleration_ is the fraction of speed kept after one second, whatever the frame rate.
          // At 0.25, half a second keeps half. Speeds under 1 are cut to zero so the motion ends.
          velocity_[ax] *= std::pow(deceleration_, dt);
          if (std::fabs(velocity_[ax]) < 1.0f) velocity_[ax] = 0;
          pos[ax] += velocity_[ax] * dt;
        } else {
          velocity_[ax] = 0;
        }
      }
      if (movement_ == Movement::Clamped) pos += offsetFor(pos - c->anchoredPosition());
      setContentPosition(pos);
    }
    if (dragging_ && inertia_ && hasPrev_) {
      Vec2 now = c->anchoredPosition();
      Vec2 v = (now - prevPosition_) / dt;
      // Blends toward the latest drag speed, by 20% for a dt of 0.02, so one jerky frame does not
      // decide the glide after release.
      velocity_ = lerp(velocity_, v, dt * 10.0f);
    }
  }
  Vec2 now = c->anchoredPosition();
  prevPosition_ = now;
  hasPrev_ = true;
  // The bars are brought up to date before listeners hear of the new position.
  updateScrollbars();
  Vec2 n = normalizedPosition();
  if (n != lastNormalized_) {
    bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.invoke(n);
  }
}

}  // namespace engine
