/*
 * Fits canvases to the screen, decides their drawing order, and works out the transparency,
 * interactivity, touch-blocking and clipping that an object inherits from its ancestors. Enabled
 * canvases sit in one process-wide registry, which drawing order and layout both filter by world.
 * Changes that affect size only invalidate the layout; layoutAll later brings it up to date from
 * the root canvases down, and returns early when nothing has changed.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Enabled canvases, in the order they were enabled.
std::vector<Canvas*>& registry() {
  // Holds plain pointers without owning them; onDisable takes them out again.
  static std::vector<Canvas*> r;
  return r;
}
}  // namespace

namespace ui {
namespace {
// The object's canvas, group and mask: from its rectangle's cached parts when it has one.
struct Found {
  // Null means the object has no such component. Whether a found one is enabled is left to the
  // callers to test.
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
};
Found partsOf(const Object* o) {
  if (RectTransform* rt = findRect(o)) {
    const auto& p = rt->parts();
    return {p.canvas, p.group, p.mask};
  }
  return {o->get<Canvas>(), o->get<CanvasGroup>(), o->get<RectMask2D>()};
}
}  // namespace
}  // namespace ui

// ---------------------------------------------------------------- Canvas

void Canvas::awake() { ui::rectOf(&object()); }

void Canvas::onEnable() {
  auto& r = registry();
  // Keeps a canvas from being listed twice, which would also return it twice from sortingRoots.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  ui::invalidateLayout();
}

void Canvas::onDisable() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  ui::invalidateLayout();
}

void Canvas::setScaleFactor(float s) {
  // Zero, negative and NaN values all fail the test and become 1, which matters because the screen
  // size is divided by the scale.
  scaleFactor_ = s > 0 ? s : 1.0f;
  ui::invalidateLayout();
}

// Disabled canvases above are ignored, so a nested canvas becomes a root while all those above it
// are disabled.
bool Canvas::isRoot() const {
  for (const Object* o = object().parent(); o; o = o->parent())
    if (auto* c = ui::partsOf(o).canvas; c && c->enabled()) return false;
  return true;
}

// Keeps climbing after a match, so the outermost enabled canvas wins. With none above, the result
// is this canvas, never null.
Canvas* Canvas::rootCanvas() {
  Canvas* found = this;
  for (const Object* o = object().parent(); o; o = o->parent())
    if (auto* c = ui::partsOf(o).canvas; c && c->enabled()) found = c;
  return found;
}

float Canvas::effectiveScale() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  if (auto* s = root->get<CanvasScaler>(); s && s->enabled())
    return s->scaleFor(Vec2(static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())));
  return root->scaleFactor_;
}

// On a 1920 by 1080 screen at scale 1.5, the canvas is centred at (960, 540) and the result is
// 1280 by 720.
Vec2 Canvas::applyScreen() {
  Vec2 screen(static_cast<float>(std::max(1, Device::screenWidth())), static_cast<float>(std::max(1, Device::screenHeight())));
  float s = effectiveScale();
  // Written as a negation so that NaN is caught too.
  if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
  Object& o = object();
  Vec3 centre(screen * 0.5f, 0.0f);
  // Each transform value is written only if it differs, so a repeated pass on an unchanged screen
  // sets nothing.
  if (o.position() != centre) o.setPosition(centre);
  if (o.rotation() != kIdentity) o.setRotation(kIdentity);
  Vec3 scale(s, s, 1.0f);
  if (o.localScale() != scale) o.setLocalScale(scale);
  return screen / s;
}

std::vector<Canvas*> Canvas::sortingRoots(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : registry())
    if (&c->world() == &world && c->isActiveAndEnabled() && !c->object().destroyed() && c->isSortingRoot())
      out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    // Breaks ties by object id; otherwise canvases of equal order would draw in the order they
    // were enabled.
    return a->object().id() < b->object().id();
  });
  return out;
}

// ---------------------------------------------------------------- CanvasScaler

void CanvasScaler::setMode(Mode m) {
  mode_ = m;
  ui::invalidateLayout();
}
void CanvasScaler::setReferenceResolution(Vec2 r) {
  reference_ = r;
  ui::invalidateLayout();
}
void CanvasScaler::setScreenMatchMode(ScreenMatch m) {
  match_mode_ = m;
  ui::invalidateLayout();
}
void CanvasScaler::setMatchWidthOrHeight(float m) {
  match_ = clamp01(m);
  ui::invalidateLayout();
}
void CanvasScaler::setScaleFactor(float s) {
  constant_ = s > 0 ? s : 1.0f;
  ui::invalidateLayout();
}

// For a 2560 by 720 screen and a 1280 by 720 reference, the logarithms are 1 and 0, so a match of
// 0.5 gives 2^0.5, about 1.41. Sizes that are not positive give 1, avoiding a division by zero or
// an undefined logarithm.
float CanvasScaler::matchScale(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float lw = std::log2(screen.x / reference.x);
  float lh = std::log2(screen.y / reference.y);
  return std::exp2(lerp(lw, lh, match));
}

float CanvasScaler::scaleFor(Vec2 screen) const {
  if (mode_ == Mode::ConstantPixelSize) return constant_;
  if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  switch (match_mode_) {
    case ScreenMatch::MatchWidthOrHeight: return matchScale(screen, reference_, match_);
    // The smaller ratio keeps the whole reference area on screen. With 2560 by 720 against 1280 by
    // 720 this gives 1, while Shrink gives 2.
    case ScreenMatch::Expand: return std::min(screen.x / reference_.x, screen.y / reference_.y);
    case ScreenMatch::Shrink: return std::max(screen.x / reference_.x, screen.y / reference_.y);
  }
  return 1.0f;
}

// ---------------------------------------------------------------- contexts

namespace ui {

void applyObject(const Object* o, Context& ctx) {
  Found f = partsOf(o);
  if (auto* g = f.group; g && g->enabled() && !g->destroyed()) {
    // Such a group replaces the inherited values instead of combining with them: under a parent
    // alpha of 0.5, its own 0.5 stays 0.5, not 0.25. The clip is unaffected and still narrows
    // below.
    if (g->ignoreParentGroups()) {
      ctx.alpha = g->alpha();
      ctx.interactable = g->interactable();
      ctx.blocksRaycasts = g->blocksRaycasts();
    } else {
      ctx.alpha *= g->alpha();
      ctx.interactable = ctx.interactable && g->interactable();
      ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts();
    }
  }
  if (auto* m = f.mask; m && m->enabled() && !m->destroyed()) ctx.clip = intersect(ctx.clip, m->rectTransform()->screenRect());
}

Context contextOf(const Object* object) {
  std::vector<const Object*> chain;
  for (const Object* o = object; o; o = o->parent()) chain.push_back(o);
  Context ctx;
  // The chain was gathered from the object upwards and is applied from the root down, because a
  // group that ignores its parents must overwrite what came from above.
  for (size_t i = chain.size(); i-- > 0;) {
    const Object* o = chain[i];
    if (auto* c = partsOf(o).canvas; c && c->enabled() && c->isSortingRoot()) {
      // Masks above a canvas that draws on its own do not reach into it.
      ctx.clip = UiRect{};
      ctx.canvas = c;
    }
    // Runs after the clip is reset, so a mask on the sorting canvas's own object still applies.
    applyObject(o, ctx);
  }
  return ctx;
}

// Climbs from the object and stops at the first group that settles the answer. A blocking group is
// tested before its ignore flag, so ignoring its parents does not make it interactable.
bool groupsAllowInteraction(const Object* object) {
  for (const Object* o = object; o; o = o->parent())
    if (auto* g = partsOf(o).group; g && g->enabled() && !g->destroyed()) {
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) return true;
    }
  return true;
}

namespace {
// Parents are laid out before their children. Only destroyed objects are skipped, so hidden ones
// are covered too.
void layoutTree(Object* o) {
  if (o->destroyed()) return;
  if (auto* rt = findRect(o)) rt->ensureLayout();
  for (size_t i = 0; i < o->childCount(); ++i) layoutTree(o->child(i));
}
}  // namespace

void layoutAll(const World& world) {
  checkScreen();
  // Nothing to do while no layout was invalidated and no widget changed parent since the
  // last pass over this world (a frame of the race usually changes neither).
  static const World* lastWorld = nullptr;
  static uint64_t lastLayout = 0, lastHierarchy = 0;
  // Only the last world is remembered, so alternating between two worlds repeats the pass each
  // time.
  if (&world == lastWorld && layoutGeneration() == lastLayout && Object::hierarchyGeneration() == lastHierarchy) return;
  // Starting at root canvases is enough, as the descent also reaches the canvases nested in them.
  for (Canvas* c : registry())
    if (&c->world() == &world && c->isRoot() && !c->object().destroyed()) layoutTree(&c->object());
  lastWorld = &world;
  // Read after the pass, so invalidations raised during it do not cause another one.
  lastLayout = layoutGeneration();
  lastHierarchy = Object::hierarchyGeneration();
}

}  // namespace ui

}  // namespace engine
