/*
 * Paints shapes into a float RGBA buffer and converts it to a byte texture on request. Most shapes
 * hand fill() a function giving the coverage at a pixel centre, and blend() composites the result;
 * text stamps glyph pixels through blend() directly. Conversion leaves the buffer untouched, so
 * drawing can go on afterwards. The painting flag is shared by all pictures and also decides
 * whether the constructor allocates the buffer, so it must not change during a picture's life.
 */
#include "game/ui/picture.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "engine/ui/font.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
// Coverage of a pixel from a signed distance (negative inside), about one pixel of blur.
float coverageOf(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// atan2 gives -180 to 180; negative angles move up a turn, so straight down is 270, not -90.
float angleOf(Vec2 d) {
  float a = std::atan2(d.y, d.x) * engine::kRad2Deg;
  return a < 0 ? a + 360.0f : a;
}

// Decodes one UTF-8 code point; advances i.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
  // The lead byte tells how many bytes follow and how many of its own bits count: C3 A9 gives 3,
  // then (3 << 6) | 0x29 = 233. A sequence cut off by the end of the string stops there.
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  uint32_t cp = b & (0x3Fu >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}
}  // namespace

Picture::Picture(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)) {
  // Transparent white marks a pixel as untouched; texture() compares against this exact value, so
  // the two must stay the same.
  if (painting_) px_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), Vec4(1, 1, 1, 0));
}

void Picture::clear(const Vec4& color) { std::fill(px_.begin(), px_.end(), color); }

void Picture::blend(int x, int y, const Vec4& c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  Vec4& d = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
  float a = c.a * std::min(coverage, 1.0f);
  float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  // Colours are stored unmultiplied, hence the division by the resulting alpha: an opaque red at
  // coverage 0.5 over an empty pixel stays full red with alpha 0.5. The test above keeps the
  // divisor from being zero.
  Vec3 rgb = (Vec3(c) * a + Vec3(d) * d.a * (1 - a)) / outA;
  d = Vec4(rgb, outA);
}

template <class F>
void Picture::fill(float x0, float y0, float x1, float y1, const Vec4& color, F&& cover) {
  // The box is a pixel larger on each side to hold the soft edge, and clipped to the picture, so a
  // shape wholly outside costs no pixels.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) blend(x, y, color, cover(Vec2(x + 0.5f, y + 0.5f)));
}

void Picture::circle(Vec2 c, float r, const Vec4& color) {
  if (!painting_) return;
  fill(c.x - r, c.y - r, c.x + r, c.y + r, color, [&](Vec2 p) { return coverageOf(glm::length(p - c) - r); });
}

void Picture::ring(Vec2 c, float ro, float ri, const Vec4& color) {
  if (!painting_) return;
  fill(c.x - ro, c.y - ro, c.x + ro, c.y + ro, color, [&](Vec2 p) {
    float l = glm::length(p - c);
    // The larger of the two distances is negative only where the pixel is inside the outer circle
    // and outside the inner one.
    return coverageOf(std::max(l - ro, ri - l));
  });
}

void Picture::arc(Vec2 c, float ro, float ri, float from, float to, const Vec4& color) {
  if (!painting_) return;
  // The ring's distance, cut by the two edge rays (their distance in pixels at the radius).
  fill(c.x - ro, c.y - ro, c.x + ro, c.y + ro, color, [&](Vec2 p) {
    Vec2 d = p - c;
    float l = glm::length(d);
    float radial = std::max(l - ro, ri - l);
    float a = angleOf(d);
    float span = to - from;
    // Measures the angle onward from the start, so spans may cross 0: for 300 to 400, a pixel at
    // 10 degrees gives 430 mod 360 = 70, inside the span of 100 and 30 from its nearer edge.
    float rel = std::fmod(a - from + 720.0f, 360.0f);
    float outside;  // degrees outside the span (negative inside)
    if (rel <= span)
      outside = -std::min(rel, span - rel);
    else
      outside = std::min(rel - span, 360.0f - rel);
    // Degrees become arc length at this pixel's radius, so the cut edges have the same one-pixel
    // softness as the round ones.
    float angular = outside * engine::kDeg2Rad * std::max(l, 1.0f);
    return coverageOf(std::max(radial, angular));
  });
}

void Picture::roundedRect(float x, float y, float w, float h, float radius, const Vec4& color) {
  if (!painting_) return;
  // Capped at half the shorter side: a 100 by 20 bar asked for radius 50 gets 10 and ends in
  // semicircles.
  radius = std::min(radius, std::min(w, h) * 0.5f);
  Vec2 c(x + w * 0.5f, y + h * 0.5f);
  Vec2 half(w * 0.5f - radius, h * 0.5f - radius);
  fill(x, y, x + w, y + h, color, [&](Vec2 p) {
    // Folding by abs() lets one corner stand for all four. Past the inner box the distance is to
    // its nearest point; within it, the larger (negative) component counts. Subtracting the radius
    // then rounds the corners.
    Vec2 q = glm::abs(p - c) - half;
    float d = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return coverageOf(d);
  });
}

void Picture::line(Vec2 a, Vec2 b, float width, const Vec4& color) {
  if (!painting_) return;
  float r = width * 0.5f;
  Vec2 ab = b - a;
  // The floor avoids dividing by zero when both ends coincide; t is then 0 and the stroke becomes
  // a dot.
  float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, color, [&](Vec2 p) {
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return coverageOf(glm::length(p - (a + ab * t)) - r);
  });
}

void Picture::polygon(const std::vector<Vec2>& pts, const Vec4& color) {
  if (!painting_) return;
  if (pts.size() < 3) return;
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
  auto inside = [&](Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 &a = pts[i], &b = pts[j];
      // Each edge crossed to the right of the point flips the answer, so an odd count means
      // inside. A horizontal edge fails the first test, which also keeps the divisor from being
      // zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  // Four by four samples a pixel smooth the edges.
  fill(lo.x, lo.y, hi.x, hi.y, color, [&](Vec2 p) {
    int n = 0;
    // Sample offsets run from -0.375 to 0.375 in steps of 0.25 about the centre; 8 hits of 16 give
    // coverage 0.5.
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx) n += inside(p + Vec2((sx - 1.5f) * 0.25f, (sy - 1.5f) * 0.25f)) ? 1 : 0;
    return n / 16.0f;
  });
}

void Picture::shade(const Vec4& bottom, const Vec4& top) {
  if (!painting_) return;
  for (int y = 0; y < h_; ++y) {
    // Taken at row centres, so with four rows the weights are 0.125 to 0.875 and neither end
    // colour is reached exactly. Alpha is multiplied too.
    Vec4 k = engine::lerp(bottom, top, (y + 0.5f) / static_cast<float>(h_));
    for (int x = 0; x < w_; ++x) px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] *= k;
  }
}

void Picture::text(const std::string& s, Vec2 c, int px, const Vec4& color, bool bold) {
  if (!painting_) return;
  auto font = engine::Font::defaultFont(bold);
  if (!font || s.empty()) return;
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < s.size();) cps.push_back(nextCodepoint(s, i));
  float width = 0;
  // Must add the same advances and kerning as the drawing loop below, or the text would sit off
  // centre.
  for (size_t i = 0; i < cps.size(); ++i) {
    width += font->advance(cps[i], px);
    if (i + 1 < cps.size()) width += font->kerning(cps[i], cps[i + 1], px);
  }
  // Centred on the height of a capital: the baseline sits 0.36 of the size below the centre.
  Vec2 pen(c.x - width * 0.5f, c.y - px * 0.36f);
  for (size_t i = 0; i < cps.size(); ++i) {
    const engine::Font::Glyph& g = font->glyph(cps[i], px);
    // A glyph without a page draws nothing but still moves the pen.
    if (const engine::Texture* page = g.page >= 0 ? font->page(g.page) : nullptr) {
      int tx = static_cast<int>(std::lround(g.uv0.x * engine::Font::kPageSize));
      int ty = static_cast<int>(std::lround(g.uv0.y * engine::Font::kPageSize));
      // Only the stamping position is rounded; the pen keeps its fraction, so rounding errors do
      // not build up along the text.
      int ox = static_cast<int>(std::lround(pen.x)) + g.x0, oy = static_cast<int>(std::lround(pen.y)) + g.y0;
      for (int r = 0; r < g.h; ++r)
        for (int q = 0; q < g.w; ++q) blend(ox + q, oy + r, color, page->pixel(tx + q, ty + r).a / 255.0f);
    }
    pen.x += g.advance;
    if (i + 1 < cps.size()) pen.x += font->kerning(cps[i], cps[i + 1], px);
  }
}

std::shared_ptr<engine::Texture> Picture::texture() const {
  if (!painting_) {
    auto blank = std::make_shared<engine::Texture>(w_, h_);
    std::fill(blank->pixels().begin(), blank->pixels().end(), engine::Color32{255, 255, 255, 0});
    blank->wrap = engine::Texture::Wrap::Clamp;
    blank->mipmaps = false;
    return blank;
  }
  // Transparent pixels take the colour of their drawn neighbours, so filtering at the edges of
  // a shape blends toward its own colour rather than toward a fringe: two passes of a 3x3
  // average over the drawn (and, in the second pass, the newly filled) neighbours. Only the
  // filled pixels are held aside, not copies of the whole picture (a large picture's copies
  // were most of the garage's memory at its build).
  const size_t count = px_.size();
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> filledAt(count, kNone);  // the first pass's fill of each pixel, if any
  std::vector<Vec3> filled;
  auto firstPass = [&](size_t i) { return filledAt[i] == kNone ? px_[i] : Vec4(filled[filledAt[i]], 0); };
  auto quantise = [](const Vec4& p) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return engine::Color32{q(p.r), q(p.g), q(p.b), q(p.a)};
  };
  auto average = [&](int x, int y, bool second, Vec3& out) {
    Vec3 sum(0);
    float n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
        const size_t j = static_cast<size_t>(ny) * static_cast<size_t>(w_) + static_cast<size_t>(nx);
        const Vec4 q = second ? firstPass(j) : px_[j];
        // The second pass also counts transparent pixels that were given a colour. A white fill
        // looks the same as an untouched pixel and is not counted; with no other neighbour the
        // result is white anyway.
        if (q.a > 0 || (second && q != Vec4(1, 1, 1, 0))) sum += Vec3(q), n += 1;
      }
    if (n > 0) out = sum / n;
    return n > 0;
  };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
      Vec3 c;
      // Reads px_ alone and stores fills separately, so a fill cannot spread further in the
      // direction of the scan.
      if (px_[i].a <= 0 && average(x, y, false, c)) {
        filledAt[i] = static_cast<uint32_t>(filled.size());
        filled.push_back(c);
      }
    }
  auto t = std::make_shared<engine::Texture>(w_, h_);
  auto& out = t->pixels();
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
      Vec3 c;
      // Every transparent pixel is averaged again, including those the first pass filled, which
      // carries colour up to two pixels from a shape. With no coloured neighbour it keeps its
      // first-pass value; alpha remains 0 throughout.
      out[i] = quantise(px_[i].a <= 0 && average(x, y, true, c) ? Vec4(c, 0) : firstPass(i));
    }
  t->wrap = engine::Texture::Wrap::Clamp;
  t->mipmaps = false;
  t->freesPixelsOnUpload = true;  // the picture keeps its own pixels; the GPU holds the texture's
  t->markChanged();
  return t;
}

std::shared_ptr<engine::Sprite> Picture::sprite(Vec4 border) const {
  return engine::Sprite::fromTexture(texture(), engine::UiRect{0, 0, -1, -1}, border);
}

}  // namespace game
