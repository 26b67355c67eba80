/*
 * Computes pictures pixel by pixel on the CPU. Hashed noise that tiles gives road, ground and
 * windows their mottling, while the glows, the mirror glass and the dials come from plain
 * geometry. make sets up a repeating texture, and the pictures that must not repeat switch it to
 * clamping straight afterwards. Those go through ArtCache under a name that identifies the
 * picture; road, ground and windows draw a new texture at each call, so sharing one is up to the
 * caller.
 */
#include "game/content/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/art_cache.h"
#include "game/ui/picture.h"

namespace game::content::tex {

using engine::Texture;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// The arithmetic is unsigned, so overflow wraps modulo 2^32 and the same point and seed give the
// same value at every run.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 24 bits, which a float holds exactly, and maps them to 0..1 with both ends
// possible. A test such as hash01 < 0 is never true, so a share of 0 picks nothing.
float hash01(uint32_t x, uint32_t y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xffffff) / 16777215.0f; }

// Value noise that tiles with the given period (in cells).
float noise(float x, float y, int period, uint32_t seed) {
  // floor rather than a plain cast, so that a negative coordinate also leaves a fraction in 0..1.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The double modulo keeps the index in 0..period-1: with period 16, cell 16 becomes 0 and cell
  // -1 becomes 15. The last cell therefore blends into the first and the repeat shows no seam.
  auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
  float a = hash01(wrap(x0), wrap(y0), seed), b = hash01(wrap(x0 + 1), wrap(y0), seed);
  float c = hash01(wrap(x0), wrap(y0 + 1), seed), d = hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
  // Eased weights have zero slope at the lattice points; straight ones would show the cell grid as
  // creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Two octaves of tiling noise over a texture of `size` pixels.
float fbm(int px, int py, int size, int cells, uint32_t seed) {
  float u = static_cast<float>(px) / static_cast<float>(size), v = static_cast<float>(py) / static_cast<float>(size);
  // The weights 0.65 and 0.35 add up to 1, so the result stays in 0..1. Both octaves fit a whole
  // number of cells into the texture, which tiling needs: 16 cells over 512 pixels give patches of
  // 32 and 8 pixels.
  float n = noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, seed) * 0.65f;
  n += noise(u * static_cast<float>(cells * 4), v * static_cast<float>(cells * 4), cells * 4, seed + 7) * 0.35f;
  return n;
}

std::shared_ptr<Texture> make(int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  t->wrap = Texture::Wrap::Repeat;
  t->filter = Texture::Filter::Linear;
  t->mipmaps = true;
  t->freesPixelsOnUpload = true;  // drawn once here, never read back
  return t;
}

void put(Texture& t, int x, int y, const Vec3& c, float a = 1) { t.setPixel(x, y, Vec4(c, a)); }

// 3 x 5 digits, rows from the top.
constexpr const char* kDigits[10][5] = {
    {"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"}, {"111", "001", "111", "100", "111"},
    {"111", "001", "111", "001", "111"}, {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
    {"111", "100", "111", "101", "111"}, {"111", "001", "001", "001", "001"}, {"111", "101", "111", "101", "111"},
    {"111", "101", "111", "001", "111"}};

// Whether point p (dial units) lies on the text `digits` centred at c with glyph height h.
bool onText(const std::string& digits, const Vec2& c, float h, const Vec2& p) {
  // A glyph is 3 cells wide plus a gap of 1, and the gap after the last one is dropped: "120" is 3
  // x 4 - 1 = 11 cells wide.
  float cell = h / 5.0f;
  float w = static_cast<float>(digits.size()) * 4 * cell - cell;
  float x = p.x - (c.x - w * 0.5f), y = (c.y + h * 0.5f) - p.y;
  // Must come before the casts below: they truncate toward zero, so a point just left of the text
  // would otherwise land in column 0.
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  int col = static_cast<int>(x / cell), row = static_cast<int>(y / cell);
  int glyph = col / 4, gx = col % 4;
  // Column 3 is the gap between glyphs. The other two tests catch rounding at the far edges, which
  // would index past the string or the digit table.
  if (gx == 3 || glyph >= static_cast<int>(digits.size()) || row > 4) return false;
  int d = digits[static_cast<size_t>(glyph)] - '0';
  return d >= 0 && d <= 9 && kDigits[d][row][gx] == '1';
}

}  // namespace

std::shared_ptr<Texture> road(bool twoWay, const Vec3& asphalt, const Vec3& paint) {
  const int W = 512, H = 512;
  auto t = make(W, H);
  if (!Picture::painting()) return t;  // a headless run: the size, blank
  const Vec3 yellow(0.95f, 0.75f, 0.15f);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float n = fbm(x, y, W, 16, 11);
      float grain = hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 5);
      Vec3 c = asphalt * (0.86f + 0.22f * n + 0.1f * (grain - 0.5f));
      // Metres along the dash period. A dash fills the first 3 of 12 m, so rows 0..127 of 512
      // carry it, and the picture repeats along the road without a break.
      float zm = (static_cast<float>(y) + 0.5f) / static_cast<float>(H) * kDashPeriod;
      // Two samples across each pixel keep the thin lines smooth.
      float cover = 0, yellowCover = 0;
      // One pixel spans 17 / 512 = 0.033 m. Each sample adds half, so a pixel on the edge of a
      // line gets half its paint.
      for (int s = 0; s < 2; ++s) {
        float xm = ((static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s)) / static_cast<float>(W) * 2 - 1) *
                   kRoadHalfWidth;
        float ax = std::fabs(xm);
        bool dash = zm < 3.0f;
        if (ax > 6.85f && ax < 7.05f) cover += 0.5f;
        if (ax > 3.425f && ax < 3.575f && dash) cover += 0.5f;
        if (twoWay) {
          // The double line ignores the dash test and has its own fixed yellow; the `paint` colour
          // still serves the edge and lane lines.
          if (ax > 0.06f && ax < 0.2f) yellowCover += 0.5f;
        } else if (ax < 0.075f && dash) {
          cover += 0.5f;
        }
      }
      float xm = ((static_cast<float>(x) + 0.5f) / static_cast<float>(W) * 2 - 1) * kRoadHalfWidth;
      // Done before the paint is mixed in, so the lines are not lightened with the surface.
      if (std::fabs(xm) > 7.05f) c *= 1.12f;  // the shoulder, a lighter and older surface
      // The asphalt's own noise value dims the paint to 0.8..1, so both are darker in the same
      // patches.
      float wear = 0.8f + 0.2f * n;
      c = glm::mix(c, paint * wear, cover);
      c = glm::mix(c, yellow * wear, yellowCover);
      put(*t, x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> ground(const Vec3& base, float variation, const Vec3& speckle, float speckleAmount,
                                uint32_t seed) {
  const int S = 128;
  auto t = make(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float n = fbm(x, y, S, 4, seed);
      // The factor is centred on 1: a variation of 0.4 gives 0.8..1.2 times the base colour.
      Vec3 c = base * (1 - variation * 0.5f + variation * n);
      // Decided for each pixel alone, so speckleAmount is roughly the share of pixels covered. The
      // shifted seed keeps the dots independent of the mottling.
      if (hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 99) < speckleAmount) c = glm::mix(c, speckle, 0.7f);
      put(*t, x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> windows(const Vec3& wall, float litShare, uint32_t seed) {
  const int S = 128, cell = 32;
  auto t = make(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      int cx = x / cell, cy = y / cell, lx = x % cell, ly = y % cell;
      Vec3 c = wall * (0.85f + 0.3f * fbm(x, y, S, 8, seed));
      // The pane is 18 x 17 pixels inside its 32-pixel cell; the rest stays wall.
      if (lx >= 7 && lx < 25 && ly >= 9 && ly < 26) {
        // Hashed by cell, not by pixel, so a whole pane shares one state and one tint.
        float r = hash01(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed);
        float hue = hash01(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed + 3);
        if (r < litShare) {
          Vec3 warm(1.0f, 0.82f, 0.5f), cool(0.65f, 0.82f, 1.0f);
          // One number picks both tint and brightness: 0.4 gives warm light at 0.85, 0.8 gives
          // cool light at 0.95.
          c = (hue < 0.7f ? warm : cool) * (0.75f + 0.25f * hue);
          if (ly < 10) c *= 0.8f;  // a blind at the top
        } else {
          c = Vec3(0.05f, 0.07f, 0.1f) + Vec3(0.03f) * hue;
        }
      }
      put(*t, x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> radialGlow() {
  return ArtCache::shared().get<Texture>("tex/radial-glow", [] {
    const int S = 64;
    auto g = make(S, S);
    g->wrap = Texture::Wrap::Clamp;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / S * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / S * 2 - 1;
        // Held at 1 beyond the circle. Without that, (1 - r) squared would grow again toward the
        // corners and light them up.
        float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        float a = (1 - r) * (1 - r);
        // The two parts add up to 1 at the centre, and the core reaches 0 at r = 0.25, so no ring
        // shows where it ends.
        a = a * 0.8f + (r < 0.25f ? 0.2f * (1 - r / 0.25f) : 0);  // a hot core
        put(*g, x, y, Vec3(1), a);
      }
    return g;
  });
}

std::shared_ptr<Texture> shadowBlob() {
  return ArtCache::shared().get<Texture>("tex/shadow-blob", [] {
    const int S = 64;
    auto g = make(S, S);
    g->wrap = Texture::Wrap::Clamp;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / S * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / S * 2 - 1;
        float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // The falloff runs from r = 0.45 to the rim at r = 1; the 0.75 below keeps the ground
        // visible through the darkest part.
        float a = 1 - engine::smoothStep(0, 1, (r - 0.45f) / 0.55f);
        put(*g, x, y, Vec3(0), a * 0.75f);
      }
    return g;
  });
}

std::shared_ptr<Texture> beam() {
  return ArtCache::shared().get<Texture>("tex/beam", [] {
    const int S = 64;
    auto g = make(S, S);
    g->wrap = Texture::Wrap::Clamp;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / S * 2 - 1, v = (static_cast<float>(y) + 0.5f) / S;
        float across = std::max(0.0f, 1 - u * u);
        // The second factor softens the start of the beam: it grows from about 0.36 in the first
        // row to 1 at v = 0.0875, after which the power curve alone fades it.
        float along = std::pow(1 - v, 1.6f) * std::min(1.0f, v * 8 + 0.3f);
        put(*g, x, y, Vec3(1), across * along);
      }
    return g;
  });
}

static std::shared_ptr<Texture> drawMirrorGlass(const MirrorLook& look);

// The name must list each field that drawMirrorGlass reads. A field added to MirrorLook but left
// out here would let two different looks share one picture.
std::shared_ptr<Texture> mirrorGlass(const MirrorLook& look) {
  // One picture per look, drawn once: every race on a map shows the same glass.
  const std::string name =
      ArtCache::name("tex/mirror-glass", {look.skyTop.x, look.skyTop.y, look.skyTop.z, look.skyLow.x, look.skyLow.y,
                                          look.skyLow.z, look.road.x, look.road.y, look.road.z, look.verge.x,
                                          look.verge.y, look.verge.z, look.light});
  return ArtCache::shared().get<Texture>(name, [&look] { return drawMirrorGlass(look); });
}

// `light` scales just the lane line and the sheen. Sky, road and verge are used as given, so a
// night look has to bring dark colours itself.
static std::shared_ptr<Texture> drawMirrorGlass(const MirrorLook& look) {
  const int W = 48, H = 32;
  auto g = make(W, H);
  g->wrap = Texture::Wrap::Clamp;
  const float light = std::clamp(look.light, 0.0f, 1.0f);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H;  // v = 0 at the bottom
      const float horizon = 0.42f;
      Vec3 c;
      if (v > horizon) {
        c = glm::mix(look.skyLow, look.skyTop, (v - horizon) / (1 - horizon));
      } else {
        // The road narrows to the horizon; the verge beyond its edge; a dashed line on it.
        float depth = v / horizon;  // 0 near, 1 at the horizon
        // The verge lies on the left side alone: its edge moves from u = 0.15 near the viewer to
        // 0.45 at the horizon, and the road fills the rest.
        float edge = 0.15f + 0.3f * depth;
        c = u < edge ? look.verge : look.road;
        // The lane line leans from u = 0.74 at the bottom to 0.52 at the horizon, thinning as it
        // goes, with five dashes on the way.
        float line = 0.62f + 0.12f * (1 - depth) - 0.1f * depth;
        if (std::fabs(u - line) < 0.025f * (1 - depth) + 0.006f && std::fmod(depth * 5, 1.0f) < 0.55f) c = Vec3(0.9f * light);
        c *= 0.85f + 0.15f * depth;
      }
      // A sheen across the glass, fainter where little light falls on it.
      float streak = std::exp(-std::pow((u - v * 0.8f - 0.05f) * 7, 2.0f));
      c = glm::mix(c, Vec3(1), (0.08f + 0.17f * light) * streak);
      put(*g, x, y, c);
    }
  return g;
}

static std::shared_ptr<Texture> drawDials(float maxSpeed, const Vec3& face, const Vec3& marks, const Vec3& accent);

// As with the mirror, each argument that affects the drawing has to be part of the name.
std::shared_ptr<Texture> dials(float maxSpeed, const Vec3& face, const Vec3& marks, const Vec3& accent) {
  // Drawn once per look and kept: the cockpit is built again at every race start.
  const std::string name =
      ArtCache::name("tex/dials", {maxSpeed, face.x, face.y, face.z, marks.x, marks.y, marks.z, accent.x, accent.y, accent.z});
  return ArtCache::shared().get<Texture>(name, [&] { return drawDials(maxSpeed, face, marks, accent); });
}

static std::shared_ptr<Texture> drawDials(float maxSpeed, const Vec3& face, const Vec3& marks, const Vec3& accent) {
  const int D = 256;
  auto t = make(D * 2, D);
  t->wrap = Texture::Wrap::Clamp;
  if (!Picture::painting()) return t;  // a headless run: the size, blank
  const Vec3 rim(0.06f, 0.06f, 0.07f), red(0.9f, 0.12f, 0.1f);
  // Keeps the divisor `top` above zero and leaves room for at least one labelled step.
  maxSpeed = std::max(maxSpeed, 20.0f);
  // Wider steps at higher top speeds keep the labels apart: 140 counts in 20s, 240 in 40s and 300
  // in 50s.
  const int step = maxSpeed <= 150 ? 20 : maxSpeed <= 260 ? 40 : 50;
  for (int dial = 0; dial < 2; ++dial) {
    const bool speedo = dial == 0;
    const float zero = speedo ? kSpeedZeroDeg : kRevZeroDeg;
    const float sweep = speedo ? kSpeedSweepDeg : kRevSweepDeg;
    const float top = speedo ? maxSpeed : 8.0f;
    const float major = speedo ? static_cast<float>(step) : 1.0f;
    struct Tick {
      Vec2 dir;
      bool big, hot;
    };
    struct Label {
      std::string text;
      Vec2 at;
      bool hot;
    };
    std::vector<Tick> ticks;
    std::vector<Label> labels;
    // k counts half steps: even ones get a long tick and a label, odd ones a short tick. A top of
    // 240 gives k = 0..12. The small tolerance keeps the last tick despite rounding.
    for (int k = 0; static_cast<float>(k) * major * 0.5f <= top + 1e-3f; ++k) {
      float v = static_cast<float>(k) * major * 0.5f;
      // Subtracting makes the scale run clockwise: 120 of 240 km/h lands at 180 - 90 = 90 degrees,
      // straight up.
      float a = (zero - v / top * sweep) * engine::kDeg2Rad;
      Vec2 dir(std::cos(a), std::sin(a));
      bool hot = !speedo && v > 6.75f;
      ticks.push_back({dir, k % 2 == 0, hot});
      if (k % 2 == 0) labels.push_back({std::to_string(static_cast<int>(v)), dir * 0.6f, hot});
    }
    // Colour of one point of the dial (dial units, -1..1, y up).
    auto shade = [&](Vec2 p) -> Vec3 {
      float r = glm::length(p);
      if (r > 0.985f) return rim;
      if (r > 0.92f) return accent * (0.7f + 0.3f * p.y);  // the bezel, lit from above
      Vec3 c = face * (1.1f - 0.35f * r);
      float ang = std::atan2(p.y, p.x) * engine::kRad2Deg;  // -180..180
      // The marked arc runs clockwise from `zero` by `sweep` degrees.
      float along = zero - ang;
      // atan2 jumps at 180 degrees, so the difference is brought into 0..360 first: on the rev
      // counter -39 degrees gives 131 + 39 = 170, the end of the sweep.
      along = along - 360.0f * std::floor(along / 360.0f);
      // A point just before zero wraps to nearly 360; 359 becomes -1 here, so the first tick keeps
      // its full width.
      if (along > 358.5f) along -= 360.0f;
      if (along >= -1.5f && along <= sweep + 1.5f) {
        // The red band starts at 6.75 / 8 of the sweep, about 143 degrees. It is painted before
        // the ticks so that they lie over it.
        if (!speedo && along / sweep * top > 6.75f && r > 0.8f && r < 0.9f) c = red;
        if (r > 0.73f && r < 0.9f)
          for (const Tick& tk : ticks) {
            // proj is the distance along the tick's direction and across the distance to its side.
            // Requiring a positive proj rules out the opposite side of the dial.
            float proj = glm::dot(p, tk.dir), across = std::fabs(p.x * tk.dir.y - p.y * tk.dir.x);
            if (proj > (tk.big ? 0.74f : 0.81f) && proj < 0.9f && across < (tk.big ? 0.022f : 0.011f))
              c = tk.hot ? red : marks;
          }
        if (r > 0.42f && r < 0.74f)
          for (const Label& l : labels)
            if (onText(l.text, l.at, 0.11f, p)) c = l.hot ? red : marks;
      }
      if (r < 0.1f) c = accent * 0.8f;
      return c;
    };
    for (int y = 0; y < D; ++y)
      for (int x = 0; x < D; ++x) {
        Vec3 sum(0);
        // Four samples in a 2 x 2 grid, averaged below, smooth the edges that shade decides as
        // hard yes or no.
        for (int s = 0; s < 4; ++s) {
          Vec2 p((static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) / D * 2 - 1,
                 (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) / D * 2 - 1);
          sum += shade(p);
        }
        put(*t, x + dial * D, y, sum * 0.25f);
      }
  }
  return t;
}

}  // namespace game::content::tex
