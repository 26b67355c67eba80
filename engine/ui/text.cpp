/*
 * Lays a string out in screen pixels at the widget's on-screen scale, then turns the glyphs into
 * textured quads. The layout is cached under a key of what it was built from, so populate can ask
 * for it on each draw and pay only when something changed. Positions are divided by the scale
 * again before the world matrix is applied. The preferred sizes skip the cache and measure at the
 * plain font size.
 */
#include "engine/ui/text.h"

#include <cmath>

namespace engine {

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::defaultFont(style_ == Style::Bold); }

// The length of the matrix's first column is the horizontal scale whatever the rotation: scaled by
// 2 and turned a quarter, the column is (0, 2) and the result is still 2.
float Text::pixelScale() const {
  const Mat4& m = object().localToWorld();
  return glm::length(Vec2(m[0][0], m[0][1]));
}

int Text::pixelSize() const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * pixelScale()))); }

void Text::refreshLayout(Font& f, float /*k*/, int px, const UiRect& r) {
  Key key;
  key.text = text_;
  key.font = &f;
  // Glyph texture coordinates belong to one atlas generation. It is read before the layout runs,
  // so a change during layout makes the next call lay out again.
  key.atlasGeneration = f.generation();
  key.px = px;
  key.rect = r;
  key.alignment = alignment_;
  key.wrap = hOverflow_ == HorizontalOverflow::Wrap;
  key.truncate = vOverflow_ == VerticalOverflow::Truncate;
  key.lineSpacing = lineSpacing_;
  if (hasLayout_ && key == key_) return;
  TextSettings st;
  st.pixelSize = px;
  st.rect = r;
  st.alignment = alignment_;
  st.wrap = key.wrap;
  st.truncate = key.truncate;
  st.lineSpacing = lineSpacing_;
  layout_ = layoutText(f, text_, st);
  key_ = std::move(key);
  hasLayout_ = true;
}

const TextLayout& Text::layout() {
  auto f = font();
  float k = pixelScale();
  if (!f || k <= 1e-6f) {
    layout_ = TextLayout{};
    hasLayout_ = false;
    return layout_;
  }
  UiRect r = rectTransform()->rect();
  // The rectangle goes to pixels like the glyphs: at a scale of 1.5, a width of 100 units wraps at
  // 150.
  refreshLayout(*f, k, pixelSize(), UiRect{r.x * k, r.y * k, r.w * k, r.h * k});
  return layout_;
}

void Text::populate(DrawList2D& out, const ui::Context& ctx) {
  if (text_.empty()) return;
  Vec4 c = drawColor(ctx);
  if (c.a <= 0.0f) return;
  if (ctx.clip.w >= 0 && (ctx.clip.w <= 0 || ctx.clip.h <= 0)) return;
  auto f = font();
  if (!f) return;
  const float k = pixelScale();
  // Keeps the divisions by k below from a zero or tiny scale.
  if (k <= 1e-6f) return;
  const TextLayout& lay = layout();
  if (lay.glyphs.empty()) return;

  const Mat4& m = object().localToWorld();
  // Unrotated text is placed on whole pixels so each atlas texel lands on one screen pixel.
  const bool axisAligned = std::fabs(m[0][1]) < 1e-5f && std::fabs(m[1][0]) < 1e-5f && m[0][0] > 0 && m[1][1] > 0;
  auto emit = [&](Vec2 offsetUnits, const Vec4& col) {
    Vec2 offPx = offsetUnits * k;
    if (axisAligned) offPx = glm::round(offPx);
    for (const LaidGlyph& g : lay.glyphs) {
      const Texture* tex = f->page(g.page);
      if (axisAligned) {
        // Only the origin goes through the matrix; the quad keeps the glyph's own pixel size. The
        // offset was rounded on its own, so an outline copy shifts all its glyphs by the same
        // whole number of pixels.
        Vec2 o = glm::round(Vec2(m * Vec4(g.p0 / k, 0.0f, 1.0f))) + offPx;
        Vec2 s = g.p1 - g.p0;
        UiVertex bl{o, g.uv0, col}, br{o + Vec2(s.x, 0), Vec2(g.uv1.x, g.uv0.y), col}, tr{o + s, g.uv1, col},
            tl{o + Vec2(0, s.y), Vec2(g.uv0.x, g.uv1.y), col};
        out.addQuad(bl, br, tr, tl, tex, ctx.clip, true);
      } else {
        Vec2 a = g.p0 / k + offsetUnits, b = g.p1 / k + offsetUnits;
        const Vec2 p[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
        const Vec2 uv[4] = {{g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
        emitQuad(out, m, p, uv, col, tex, ctx.clip, true);
      }
    }
  };
  if (outline_) {
    Vec4 oc = outlineColor_;
    // The outline fades with the text: 0.5 under a text alpha of 0.5 gives 0.25.
    oc.a *= c.a;
    Vec2 d = outlineDistance_;
    for (Vec2 o : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) emit(o, oc);
  }
  emit(Vec2(0), c);
}

Vec2 Text::preferredSize() const {
  auto f = font();
  if (!f) return Vec2(0);
  // A wrap width of -1 turns wrapping off.
  return measureText(*f, text_, fontSize_, -1.0f, lineSpacing_);
}

float Text::preferredHeight() const {
  auto f = font();
  if (!f) return 0;
  float w = hOverflow_ == HorizontalOverflow::Wrap ? rectTransform()->size().x : -1.0f;
  return measureText(*f, text_, fontSize_, w, lineSpacing_).y;
}

}  // namespace engine
