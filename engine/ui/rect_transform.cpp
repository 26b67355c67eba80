/*
 * Computes widget rectangles on demand and answers questions about their size, corners and hit
 * areas. Changes that affect sizes or anchors bump a global generation counter; a query then walks
 * up through the parents and recomputes only what is out of date, parents first. The result goes
 * into the object's local position, and a remembered copy of it reveals when other code has moved
 * the object directly. Such a move is turned back into the anchored position before it is read or
 * overwritten.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Starts at 1 while each rectangle's own copies start at 0, so a new rectangle counts as out of
// date on its first query.
uint64_t g_gen = 1;
// Each recomputed layout takes the next number, so stamps start at 1 and 0 is left to mean "no
// parent rectangle".
uint64_t g_stamp = 0;
int g_screenW = -1, g_screenH = -1;
}  // namespace

namespace ui {

uint64_t layoutGeneration() { return g_gen; }
void invalidateLayout() { ++g_gen; }

void checkScreen() {
  int w = Device::screenWidth(), h = Device::screenHeight();
  if (w != g_screenW || h != g_screenH) {
    g_screenW = w;
    g_screenH = h;
    ++g_gen;
  }
}

RectTransform* findRect(const Object* object) {
  if (!object) return nullptr;
  const auto& cs = object->components();
  if (cs.empty()) return nullptr;
  const Component& first = *cs.front();
  // The exact type match allows a plain static_cast; a derived type or a destroyed first component
  // takes the slower lookup below.
  if (typeid(first) == typeid(RectTransform) && !first.destroyed())
    return static_cast<RectTransform*>(cs.front().get());
  return object->get<RectTransform>();
}

RectTransform* rectOf(Object* object) {
  if (!object) return nullptr;
  if (auto* rt = findRect(object)) return rt;
  return object->add<RectTransform>();
}

bool contains(const UiRect& r, Vec2 p) {
  // A negative width marks an unclipped rectangle, so every point is inside.
  if (r.w < 0) return true;
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

UiRect intersect(const UiRect& a, const UiRect& b) {
  if (a.w < 0) return b;
  if (b.w < 0) return a;
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Clamped at zero because a negative width would read as unclipped. Spans 0..10 and 20..30 give
  // x0 = 20 and x1 = 10, so the width is 0, not -10.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(const UiRect& a, const UiRect& b) {
  if (a.w < 0 || b.w < 0) return true;
  // Rectangles that merely touch at an edge count as overlapping.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace ui

// A new rectangle can become the parent of ones already laid out; the bump makes them look their
// parent up again.
void RectTransform::awake() { ui::invalidateLayout(); }

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  ui::invalidateLayout();
}
void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  ui::invalidateLayout();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ui::invalidateLayout();
}
void RectTransform::setPivot(Vec2 v) {
  // The anchored position stays, so the rectangle moves around the new pivot point.
  syncFromTransform();
  pivot_ = v;
  ui::invalidateLayout();
}

Vec2 RectTransform::anchoredPosition() const {
  ensureLayout();
  // Layout may have been skipped because no counter moved, so a direct move of the object is
  // picked up here.
  const_cast<RectTransform*>(this)->syncFromTransform();
  return anchoredPos_;
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  // Brings anchorRef_ up to date first, since the local position written below is anchorRef_ plus
  // the new value.
  ensureLayout();
  anchoredPos_ = v;
  // Only the placement changes; the sizes below stay valid, so no relayout is needed.
  if (placed_) writeLocalPosition();
}

void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  ui::invalidateLayout();
}

Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  return a - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return a + sizeDelta_ * (Vec2(1.0f) - pivot_);
}
// Moves the lower-left corner and leaves the upper-right one in place. With position 10, size
// delta 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives d = 20,
// size delta 80 and position 20, so the maximum is still 20 + 40 = 60.
void RectTransform::setOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPos_ += d * (Vec2(1.0f) - pivot_);
  ui::invalidateLayout();
}
// The mirror case: the position shifts by the pivot's share of d, which keeps the lower-left
// corner still.
void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPos_ += d * pivot_;
  ui::invalidateLayout();
}

void RectTransform::setSize(Vec2 size) {
  ensureLayout();
  // What the anchors contribute. In a parent 400 wide with anchors 0..1 and a size delta of -20,
  // size_ is 380 and this is 400; asking for 300 then stores a delta of -100.
  Vec2 stretched = size_ - sizeDelta_;
  setSizeDelta(size - stretched);
}

void RectTransform::stretchToParent() {
  // Absorbs a pending direct move first; otherwise the next layout would still see it and replace
  // the zero anchored position set below.
  syncFromTransform();
  anchorMin_ = Vec2(0);
  anchorMax_ = Vec2(1);
  sizeDelta_ = Vec2(0);
  anchoredPos_ = Vec2(0);
  ui::invalidateLayout();
}

UiRect RectTransform::rect() const {
  ensureLayout();
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Vec2 RectTransform::size() const {
  ensureLayout();
  return size_;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  // Must come before the matrix is read, because bringing the layout up to date can change the
  // object's local position.
  UiRect r = rect();
  const Mat4& m = object().localToWorld();
  auto tp = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  return {tp(r.x, r.y), tp(r.x, r.y + r.h), tp(r.x + r.w, r.y + r.h), tp(r.x + r.w, r.y)};
}

UiRect RectTransform::screenRect() const {
  auto c = worldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenCenter() const {
  auto c = worldCorners();
  // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even when the widget
  // is rotated.
  return Vec2((c[0] + c[2]) * 0.5f);
}

UiRect RectTransform::canvasRect() const {
  Canvas* root = rootCanvas();
  if (!root) return screenRect();
  auto* crt = root->rectTransform();
  UiRect cr = crt->rect();
  auto c = worldCorners();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& p : c) {
    // Local points are relative to the canvas pivot; subtracting cr.x and cr.y moves the origin to
    // its lower-left corner. On a canvas 800 wide with pivot 0.5, cr.x is -400, so a local x of
    // -300 becomes 100.
    Vec3 l = root->object().inverseTransformPoint(p);
    x0 = std::min(x0, l.x - cr.x);
    x1 = std::max(x1, l.x - cr.x);
    y0 = std::min(y0, l.y - cr.y);
    y1 = std::max(y1, l.y - cr.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
  ensureLayout();
  // The screen ray runs along +z; meet it with the widget's own plane.
  Vec3 origin = object().position();
  Vec3 normal = object().rotation() * Vec3(0, 0, 1);
  float denom = normal.z;
  if (std::fabs(denom) < 1e-6f) return false;
  // Distance along z from the screen plane z = 0 to the widget's plane; for an unrotated widget it
  // is simply origin.z.
  float t = glm::dot(origin - Vec3(screen, 0), normal) / denom;
  Vec3 hit(screen.x, screen.y, t);
  Vec3 l = object().inverseTransformPoint(hit);
  local = Vec2(l);
  // A degenerate transform, such as a zero scale, can give infinities or NaN; those count as a
  // miss, though local has already been written.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

// Tests in the widget's local space, so a rotated widget is hit by its real shape and not by the
// bounds screenRect gives. Edges count as inside.
bool RectTransform::containsScreenPoint(Vec2 screen) const {
  Vec2 l;
  if (!screenToLocal(screen, l)) return false;
  UiRect r = rect();
  return l.x >= r.x && l.x <= r.x + r.w && l.y >= r.y && l.y <= r.y + r.h;
}

Canvas* RectTransform::canvas() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* c = o->get<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* c = o->get<Canvas>(); c && c->enabled()) found = c;
  // The walk does not stop at a match, so the last one found is the outermost enabled canvas.
  return found;
}

void RectTransform::ensureLayout() const {
  // Must run before the comparison, so that a resize bumps the generation in time for this query.
  ui::checkScreen();
  const_cast<RectTransform*>(this)->layoutIfChanged();
}

void RectTransform::syncFromTransform() {
  if (!placed_) return;
  const Vec3& lp = object().localPosition();
  // Only x and y are compared, since layout leaves z to other code. With the anchor point at 100
  // and 110 written, an object moved to 130 gets an anchored position of 30.
  if (lp.x != writtenLocal_.x || lp.y != writtenLocal_.y) {
    anchoredPos_ = Vec2(lp) - anchorRef_;
    writtenLocal_ = lp;
  }
}

void RectTransform::writeLocalPosition() {
  Vec3 lp(anchorRef_ + anchoredPos_, object().localPosition().z);
  writtenLocal_ = lp;
  if (lp != object().localPosition()) object().setLocalPosition(lp);
}

const RectTransform::Parts& RectTransform::parts() const {
  const auto& cs = object().components();
  const Component* last = cs.empty() ? nullptr : cs.back().get();
  // The component count and the last pointer serve as a cheap key for the cached lookup.
  bool stale = cs.size() != partsCount_ || last != partsLast_;
  if (!stale) {
    // A part destroyed this frame is still listed until the frame ends.
    auto dead = [](const Component* c) { return c && c->destroyed(); };
    if (dead(static_cast<const Component*>(parts_.canvas)) || dead(static_cast<const Component*>(parts_.group)) ||
        dead(static_cast<const Component*>(parts_.mask)))
      stale = true;
    for (Graphic* g : parts_.graphics)
      if (dead(static_cast<const Component*>(g))) stale = true;
  }
  if (!stale) return parts_;
  // Refills the cache in place, so a reference returned earlier shows the new contents. The first
  // live canvas, group and mask win; graphics are all kept, in component order.
  parts_ = Parts{};
  for (auto& up : cs) {
    Component* c = up.get();
    if (c->destroyed()) continue;
    if (auto* x = dynamic_cast<Canvas*>(c)) {
      if (!parts_.canvas) parts_.canvas = x;
    } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      if (!parts_.group) parts_.group = g;
    } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
      if (!parts_.mask) parts_.mask = m;
    } else if (auto* gr = dynamic_cast<Graphic*>(c)) {
      parts_.graphics.push_back(gr);
    }
  }
  partsCount_ = cs.size();
  partsLast_ = last;
  return parts_;
}

void RectTransform::layoutIfChanged() {
  // Nothing this rectangle depends on (its own values, its parents', the screen, who its
  // parents are) can change without one of these two counters moving.
  const uint64_t hierarchy = Object::hierarchyGeneration();
  if (checkedGen_ == g_gen && checkedHierarchy_ == hierarchy) return;
  updateNow();
  checkedGen_ = g_gen;
  checkedHierarchy_ = hierarchy;
}

void RectTransform::updateNow() {
  Object* parent = object().parent();
  RectTransform* prt = nullptr;
  if (parent) {
    prt = parentRect_.get();
    // The generation test also catches a rectangle component added to the same parent, since its
    // awake() bumps the counter.
    if (!prt || &prt->object() != parent || gen_ != g_gen) {
      prt = ui::findRect(parent);
      parentRect_ = Weak<RectTransform>(prt);
    }
  }
  uint64_t parentStamp = 0;
  if (prt) {
    prt->layoutIfChanged();
    parentStamp = prt->stamp_;
  }
  // The hierarchy counter also moves for changes elsewhere; if the parent is the same and was not
  // recomputed, the result still holds.
  if (gen_ == g_gen && parentSeen_ == parent && parentStamp_ == parentStamp) return;
  // Code may have moved the object since the last layout: the anchored position follows.
  // After a re-parent the local position is relative to the new parent, so it is read
  // against the new anchor point; otherwise against the one it was written with.
  const Vec3& lp = object().localPosition();
  bool moved = placed_ && (lp.x != writtenLocal_.x || lp.y != writtenLocal_.y);
  // A re-parented object whose local position is still as written keeps its anchored position and
  // is placed afresh under the new parent.
  bool reparented = placed_ && parentSeen_ != parent;
  if (moved && !reparented) anchoredPos_ = Vec2(lp) - anchorRef_;
  gen_ = g_gen;
  parentSeen_ = parent;
  parentStamp_ = parentStamp;
  stamp_ = ++g_stamp;

  // An enabled root canvas takes its size from the screen and ignores its anchors; it returns
  // before any position is written.
  if (auto* c = parts().canvas; c && c->enabled() && c->isRoot()) {
    pivot_ = Vec2(0.5f);
    size_ = c->applyScreen();
    return;
  }
  // Without a parent rectangle the size is sizeDelta_ alone and the anchor point is the local
  // origin.
  Vec2 psize = prt ? prt->size_ : Vec2(0);
  Vec2 pmin = prt ? -prt->pivot_ * prt->size_ : Vec2(0);
  size_ = psize * (anchorMax_ - anchorMin_) + sizeDelta_;
  // The point at the pivot's share of the anchor span. For a parent 400 wide with pivot 0.5,
  // anchors 0..0.5, own pivot 0.5 and size delta -20, the size is 200 - 20 = 180 and the point is
  // -200 + 400 * 0.25 = -100.
  anchorRef_ = pmin + psize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  if (moved && reparented) anchoredPos_ = Vec2(lp) - anchorRef_;
  placed_ = true;
  writeLocalPosition();
}

}  // namespace engine
