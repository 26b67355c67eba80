/*
 * Turns image widgets into textured quads for a draw list. Image::populate() works out the colour,
 * leaves early when nothing can show, fits the rectangle and hands over to the simple, sliced or
 * filled path. These build corners in the widget's local space with matching texture coordinates,
 * and emitQuad() transforms them to screen pixels. A sprite supplies the coordinates and, for the
 * simple path, a traced shape that leaves transparent areas out. The shape belongs to one texture
 * version and rectangle; once either changes, the whole rectangle is drawn until traceShape() runs
 * again.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- Sprite

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, UiRect rect, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = border;
  s->traceShape();
  return s;
}

// Scans the picture cell by cell, joins neighbouring showing cells into runs and stacks equal runs
// of successive rows into one rectangle. The old shape is dropped first, so after any early return
// shape() gives null and the whole picture is drawn.
void Sprite::traceShape() {
  shape_.clear();
  shapeTexture_ = nullptr;
  const Texture* t = texture.get();
  if (!t || t->renderTarget || t->mipmaps || t->width() <= 0 || t->height() <= 0) return;
  // The scan below indexes a full width by height array, so a texture whose pixels are absent or
  // of another count is turned away.
  if (t->pixels().size() != static_cast<size_t>(t->width()) * static_cast<size_t>(t->height())) return;
  const UiRect r = pixelRect();
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int w = static_cast<int>(std::ceil(r.x + r.w)) - x0, h = static_cast<int>(std::ceil(r.y + r.h)) - y0;
  if (w <= 0 || h <= 0 || x0 != r.x || y0 != r.y || w != r.w || h != r.h) return;  // whole texels only
  // Rounded up: a picture 20 texels wide has 3 columns, the last of them 4 texels wide.
  const int cols = (w + kShapeCell - 1) / kShapeCell, rows = (h + kShapeCell - 1) / kShapeCell;
  // A cell shows when a texel in it, or one texel round it, is not wholly transparent.
  auto shows = [&](int cx, int cy) {
    // With x0 = 0, cell 1 holds texels 8 to 15 and looks at 7 to 16, because filtering at its edge
    // blends in the texel beyond. The limits are the texture's, not the picture's, so neighbours
    // in a shared texture count as well.
    const int tx0 = std::max(x0 + cx * kShapeCell - 1, 0), tx1 = std::min(x0 + (cx + 1) * kShapeCell, t->width() - 1);
    const int ty0 = std::max(y0 + cy * kShapeCell - 1, 0), ty1 = std::min(y0 + (cy + 1) * kShapeCell, t->height() - 1);
    for (int y = ty0; y <= ty1; ++y)
      for (int x = tx0; x <= tx1; ++x)
        if (t->pixels()[static_cast<size_t>(y) * static_cast<size_t>(t->width()) + static_cast<size_t>(x)].a != 0)
          return true;
    return false;
  };
  // Each row of cells as runs of showing cells; a run the row below has too grows upwards.
  struct Run {
    int from, to;  // cells [from, to)
    // An index rather than a pointer, as shape_ may move its elements while it grows.
    size_t rect;   // its rectangle in shape_
  };
  std::vector<Run> below, here;
  int shown = 0;
  for (int cy = 0; cy < rows; ++cy) {
    here.clear();
    for (int cx = 0; cx < cols;) {
      if (!shows(cx, cy)) {
        ++cx;
        continue;
      }
      int end = cx + 1;
      while (end < cols && shows(end, cy)) ++end;
      shown += end - cx;
      const float px0 = static_cast<float>(cx * kShapeCell), px1 = static_cast<float>(std::min(end * kShapeCell, w));
      const float py0 = static_cast<float>(cy * kShapeCell), py1 = static_cast<float>(std::min((cy + 1) * kShapeCell, h));
      // Only a run with the same two ends continues a rectangle; a wider or narrower one starts
      // its own, so the rectangles never overlap.
      auto same = std::find_if(below.begin(), below.end(), [&](const Run& b) { return b.from == cx && b.to == end; });
      if (same != below.end()) {
        // The top moves up and the bottom stays: a rectangle from 0 to 8 that goes on in the next
        // full row gets height 16.
        shape_[same->rect].h = py1 - shape_[same->rect].y;
        here.push_back({cx, end, same->rect});
      } else {
        here.push_back({cx, end, shape_.size()});
        shape_.push_back({px0, py0, px1 - px0, py1 - py0});
      }
      cx = end;
    }
    std::swap(below, here);
  }
  // When no cell shows at all, this is not taken: the shape stays valid but empty, and a simple
  // image then draws nothing.
  if (shown == cols * rows) {  // nothing to leave out
    shape_.clear();
    return;
  }
  // Recorded last, as the mark of a finished trace. The pointer is compared with the current
  // texture and never followed.
  shapeTexture_ = t;
  shapeVersion_ = t->version();
  shapeRect_ = r;
}

const std::vector<UiRect>* Sprite::shape() const {
  // A match with a non-null traced texture also proves that texture is set, so asking it for its
  // version is sound.
  if (!shapeTexture_ || shapeTexture_ != texture.get() || shapeVersion_ != texture->version()) return nullptr;
  const UiRect r = pixelRect();
  if (r.x != shapeRect_.x || r.y != shapeRect_.y || r.w != shapeRect_.w || r.h != shapeRect_.h) return nullptr;
  return &shape_;
}

UiRect Sprite::pixelRect() const {
  if (rect.w >= 0) return rect;
  if (!texture) return {0, 0, 0, 0};
  return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vec2 Sprite::size() const {
  UiRect r = pixelRect();
  return Vec2(r.w, r.h);
}

// With uvMax(), gives the picture's share of the texture: x = 32 and w = 64 in a texture 128 wide
// run from 0.25 to 0.75. Without a usable texture the pair is 0 and 1, the full range.
Vec2 Sprite::uvMin() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return Vec2(0);
  UiRect r = pixelRect();
  return Vec2(r.x / static_cast<float>(texture->width()), r.y / static_cast<float>(texture->height()));
}

Vec2 Sprite::uvMax() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return Vec2(1);
  UiRect r = pixelRect();
  return Vec2((r.x + r.w) / static_cast<float>(texture->width()), (r.y + r.h) / static_cast<float>(texture->height()));
}

// ---------------------------------------------------------------- Graphic

Vec4 Graphic::drawColor(const ui::Context& ctx) const {
  // Alpha multiplies through all three: 0.8 in the colour, 0.5 in the tint and 0.5 from the
  // context draw at 0.2.
  Vec4 c = color_ * tint_;
  c.a *= ctx.alpha;
  return c;
}

void Graphic::emitQuad(DrawList2D& out, const Mat4& m, const Vec2 p[4], const Vec2 uv[4], const Vec4& color,
                       const Texture* tex, const UiRect& clip, bool alphaTexture) const {
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) {
    // The fourth component is 1 so that the matrix's translation applies to the corner.
    Vec4 w = m * Vec4(p[i], 0.0f, 1.0f);
    v[i] = UiVertex{Vec2(w), uv[i], color};
  }
  out.addQuad(v[0], v[1], v[2], v[3], tex, clip, alphaTexture);
}

namespace {
// A negative width marks a clip that does not limit anything, so it is not empty; a width of 0 is.
bool clipEmpty(const UiRect& clip) { return clip.w >= 0 && (clip.w <= 0 || clip.h <= 0); }
}  // namespace

// ---------------------------------------------------------------- Image

void Image::setTexture(std::shared_ptr<Texture> t) { sprite_ = t ? Sprite::fromTexture(std::move(t)) : nullptr; }

// The anchors are brought together first, so that the size delta alone gives the size. Without a
// picture the widget is left as it is.
void Image::setNativeSize() {
  const Sprite* s = activeSprite();
  if (!s) return;
  RectTransform* rt = rectTransform();
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(s->size());
}

Vec2 Image::preferredSize() const {
  const Sprite* s = activeSprite();
  return s ? s->size() : Vec2(0);
}

// The rectangle the picture fills: with preserveAspect_, the largest one of the picture's
// proportions inside the widget, placed by the pivot. Sliced images ignore the setting, since
// their middle is meant to stretch.
UiRect Image::drawRect() const {
  UiRect r = rectTransform()->rect();
  const Sprite* s = activeSprite();
  if (!preserveAspect_ || !s || type_ == Type::Sliced) return r;
  Vec2 size = s->size();
  if (size.x <= 0 || size.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  float spriteAspect = size.x / size.y;
  float rectAspect = r.w / r.h;
  Vec2 pivot = rectTransform()->pivot();
  // Widget too wide: a square picture in 200 by 100 gets width 100, and a pivot of 0.5 moves it
  // right by half of the spare 100. The other branch does the same with the height.
  if (rectAspect > spriteAspect) {
    float w = r.h * spriteAspect;
    r.x += (r.w - w) * pivot.x;
    r.w = w;
  } else {
    float h = r.w / spriteAspect;
    r.y += (r.h - h) * pivot.y;
    r.h = h;
  }
  return r;
}

void Image::populate(DrawList2D& out, const ui::Context& ctx) {
  Vec4 c = drawColor(ctx);
  // The cheap tests come before the transform and the quads, so hidden or clipped widgets add
  // nothing to the list.
  if (c.a <= 0.0f || clipEmpty(ctx.clip)) return;
  if (!ui::overlaps(ctx.clip, rectTransform()->screenRect())) return;
  const Mat4& m = object().localToWorld();
  UiRect r = drawRect();
  if (r.w <= 0 || r.h <= 0) return;
  switch (type_) {
    case Type::Simple: populateSimple(out, m, r, c, ctx.clip); break;
    case Type::Sliced: populateSliced(out, m, r, c, ctx.clip); break;
    case Type::Filled: populateFilled(out, m, r, c, ctx.clip); break;
  }
}

void Image::populateSimple(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip) {
  const Sprite* s = activeSprite();
  Vec2 u0 = s ? s->uvMin() : Vec2(0), u1 = s ? s->uvMax() : Vec2(1);
  if (const std::vector<UiRect>* shape = s ? s->shape() : nullptr) {
    // Only the parts that show, each placed where it lies in the whole rectangle.
    const Vec2 size = s->size();
    for (const UiRect& part : *shape) {
      // The part as fractions of the picture, used for both position and texture coordinates so
      // that they stay in step. In a picture 64 wide, x = 8 and w = 16 give 0.125 to 0.375; drawn
      // 128 wide from 100, the part covers 116 to 148.
      const Vec2 f0(part.x / size.x, part.y / size.y), f1((part.x + part.w) / size.x, (part.y + part.h) / size.y);
      const Vec2 a(r.x + f0.x * r.w, r.y + f0.y * r.h), b(r.x + f1.x * r.w, r.y + f1.y * r.h);
      const Vec2 ua = u0 + (u1 - u0) * f0, ub = u0 + (u1 - u0) * f1;
      const Vec2 p[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
      const Vec2 uv[4] = {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}};
      emitQuad(out, m, p, uv, c, s->texture.get(), clip);
    }
    return;
  }
  const Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const Vec2 uv[4] = {{u0.x, u0.y}, {u1.x, u0.y}, {u1.x, u1.y}, {u0.x, u1.y}};
  emitQuad(out, m, p, uv, c, s ? s->texture.get() : nullptr, clip);
}

// Cuts rectangle and picture along the four border lines into a 3 by 3 grid: corners keep their
// size, edges stretch one way and the centre both ways. With no picture or no borders there is
// nothing to cut, and it is drawn simply.
void Image::populateSliced(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip) {
  const Sprite* s = activeSprite();
  if (!s || !s->texture || s->border == Vec4(0)) return populateSimple(out, m, r, c, clip);
  Vec4 b = s->border;  // l, b, r, t in pixels, drawn one unit a pixel
  // Borders wider than the widget shrink together.
  if (b.x + b.z > r.w && b.x + b.z > 0) {
    // Left and right of 30 each in a width of 40 scale by 2/3 to 20 each, which leaves the middle
    // column no width.
    float k = r.w / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.h && b.y + b.w > 0) {
    float k = r.h / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  Vec2 u0 = s->uvMin(), u1 = s->uvMax();
  float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  const float xs[4] = {r.x, r.x + b.x, r.x + r.w - b.z, r.x + r.w};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.h - b.w, r.y + r.h};
  // Uses the sprite's own borders, not the shrunk copy, so a squeezed corner still shows its whole
  // piece of the picture.
  const float us[4] = {u0.x, u0.x + s->border.x / tw, u1.x - s->border.z / tw, u1.x};
  const float vs[4] = {u0.y, u0.y + s->border.y / th, u1.y - s->border.w / th, u1.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Drops strips without area: a border of 0, or a middle squeezed out by shrunken borders.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const Vec2 p[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      const Vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      emitQuad(out, m, p, uv, c, s->texture.get(), clip);
    }
}

// Shows a part of the picture by cropping, not squeezing: positions and texture coordinates come
// from the same points of the unit square. The traced shape is not used here.
void Image::populateFilled(DrawList2D& out, const Mat4& m, const UiRect& r, const Vec4& c, const UiRect& clip) {
  if (fillAmount_ <= 0.0f) return;
  const Sprite* s = activeSprite();
  const Texture* tex = s ? s->texture.get() : nullptr;
  Vec2 u0 = s ? s->uvMin() : Vec2(0), u1 = s ? s->uvMax() : Vec2(1);
  // Maps a point of the unit square (0..1 across the rectangle) to position and uv.
  auto pos = [&](Vec2 q) { return Vec2(r.x + q.x * r.w, r.y + q.y * r.h); };
  auto tuv = [&](Vec2 q) { return u0 + (u1 - u0) * q; };
  auto quad = [&](Vec2 q0, Vec2 q1) {
    const Vec2 qs[4] = {{q0.x, q0.y}, {q1.x, q0.y}, {q1.x, q1.y}, {q0.x, q1.y}};
    Vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = pos(qs[i]);
      uv[i] = tuv(qs[i]);
    }
    emitQuad(out, m, p, uv, c, tex, clip);
  };
  const float f = fillAmount_;
  switch (fillMethod_) {
    // A quarter fill from the right covers 0.75 to 1 across, with the last quarter of the picture
    // on it.
    case FillMethod::Horizontal:
      if (fillOrigin_ == Right)
        quad({1 - f, 0}, {1, 1});
      else
        quad({0, 0}, {f, 1});
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == Top)
        quad({0, 1 - f}, {1, 1});
      else
        quad({0, 0}, {1, f});
      return;
    case FillMethod::Radial360: break;
  }
  // Radial: a fan from the centre over the swept part of the rectangle. Angles are measured
  // clockwise from straight up in the unit square, so the corners sit at 45, 135, 225, 315.
  static const float kStart[4] = {180.0f, 90.0f, 0.0f, 270.0f};  // bottom, right, top, left
  // The origin is a plain int, so it is clamped before it indexes the table.
  float a0 = kStart[std::clamp(fillOrigin_, 0, 3)];
  float sweep = 360.0f * f * (fillClockwise_ ? 1.0f : -1.0f);
  // Where a ray from the centre meets the edge of the unit square: dividing by the larger
  // component puts that one on the edge. 90 degrees gives (1, 0.5) and 45 gives the corner (1, 1).
  // Sine and cosine are never both near zero, so the division is sound.
  auto boundary = [](float deg) {
    float rad = deg * kDeg2Rad;
    Vec2 d(std::sin(rad), std::cos(rad));
    float k = std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2(0.5f) + d / k * 0.5f;
  };
  // The fan's edges in order: start, corners passed, end. Without the corners, a triangle joining
  // two sides of the square would cut the corner between them off.
  std::vector<float> angles{a0};
  // The corners strictly inside the sweep, in sweep order.
  const float step = fillClockwise_ ? 90.0f : -90.0f;
  // The next corner beyond the start, never the start itself: clockwise from 0 it is 45 and from
  // 180 it is 225; anticlockwise from 0 it is -45.
  float firstCorner = fillClockwise_ ? std::floor((a0 - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                                     : std::ceil((a0 - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
  for (float a = firstCorner; fillClockwise_ ? a < a0 + sweep : a > a0 + sweep; a += step) angles.push_back(a);
  // A quarter clockwise from the top gives 0, 45, 90 and so two triangles; a full turn gives five,
  // since the side it starts on is split.
  angles.push_back(a0 + sweep);
  Vec2 centre(0.5f);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 qa = boundary(angles[i]), qb = boundary(angles[i + 1]);
    // Counter-clockwise like every other quad.
    if (fillClockwise_) std::swap(qa, qb);
    // A triangle, sent as a quad whose last corner repeats its third.
    const Vec2 p[4] = {pos(centre), pos(qa), pos(qb), pos(qb)};
    const Vec2 uv[4] = {tuv(centre), tuv(qa), tuv(qb), tuv(qb)};
    emitQuad(out, m, p, uv, c, tex, clip);
  }
}

}  // namespace engine
