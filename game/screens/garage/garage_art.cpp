/*
 * Draws the lucky wheel's parts, the menu shade and the promotion pictures in code. A picture is
 * painted back to front with opaque shapes over earlier ones, so the order of the drawing calls
 * decides what stays visible. Coordinates are in pixels with y growing upwards. The public
 * functions go through the kit's cache by key, so two different pictures must not share a key.
 */
#include "game/screens/garage/garage_art.h"

#include <cmath>
#include <functional>

#include "game/ui/kit_art.h"
#include "game/ui/picture.h"

namespace game::garage_art {

using engine::Vec2;
using engine::Vec4;

namespace {
using kit::cached;
using kit::polar;

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kInk{0.05f, 0.06f, 0.08f, 1};
const Vec4 kGold{1, 0.78f, 0.16f, 1};

// The sector colours, by prize id.
const Vec4 kSectors[8] = {
    {0.86f, 0.22f, 0.18f, 1}, {0.2f, 0.42f, 0.82f, 1}, {0.95f, 0.62f, 0.1f, 1}, {0.16f, 0.62f, 0.32f, 1},
    {0.62f, 0.24f, 0.7f, 1},  {0.12f, 0.62f, 0.7f, 1}, {0.86f, 0.3f, 0.5f, 1},  {0.3f, 0.32f, 0.38f, 1},
};
}  // namespace

SpritePtr wheelDisc() {
  return cached("garage/wheel-disc", [] {
    Picture p(kWheelSize, kWheelSize);
    Vec2 c = p.centre();
    // Each smaller disc leaves a ring of the one before: dark from 246 to 255, gold from 232 to
    // 246. The centre is at 256, so radius 255 just fits the 512 square.
    p.circle(c, 255, Vec4(0.05f, 0.05f, 0.07f, 1));
    p.circle(c, 246, kGold);
    p.circle(c, 232, Vec4(0.08f, 0.08f, 0.1f, 1));
    // Sector i is centred at 90° − 45° i (counter-clockwise angles), so clockwise from the top.
    for (int i = 0; i < 8; ++i) {
      float mid = 90.0f - 45.0f * i;
      float from = mid - 22.5f, to = mid + 22.5f;
      // Keeps the start angle from being negative. Sector 3 has its middle at -45, so -67.5 to
      // -22.5 becomes 292.5 to 337.5. One turn is enough, as the lowest start is -247.5; sector 2
      // ends at 382.5, past the full circle.
      if (from < 0) {
        from += 360;
        to += 360;
      }
      p.arc(c, 228, 40, from, to, kSectors[i]);
      // A lighter inner band for depth.
      p.arc(c, 228, 200, from, to, Vec4(1, 1, 1, 0.14f));
    }
    for (int i = 0; i < 8; ++i) p.line(polar(c, 40, 112.5f - 45.0f * i), polar(c, 230, 112.5f - 45.0f * i), 5, kGold);
    // Bulbs round the rim.
    for (int i = 0; i < 24; ++i) {
      // Radius 239 is the middle of the gold ring, and a bulb of radius 6 reaches from 233 to 245,
      // inside it.
      Vec2 b = polar(c, 239, i * 15.0f + 7.5f);
      p.circle(b, 6, i % 2 ? Vec4(1, 0.95f, 0.7f, 1) : Vec4(1, 1, 1, 1));
    }
    // Drawn last so that its radius of 44 hides the inner ends of the sectors and spokes, which
    // start at 40.
    p.circle(c, 44, kGold);
    p.circle(c, 36, Vec4(0.1f, 0.1f, 0.12f, 1));
    return p.sprite();
  });
}

SpritePtr wheelPointer() {
  return cached("garage/wheel-pointer", [] {
    Picture p(120, 160);
    // The hub is not the picture's centre, which is (60, 80). Placing the pointer by its hub needs
    // a pivot of (0.5, 0.375).
    Vec2 hub(60, 60);
    p.polygon({{36, 78}, {84, 78}, {60, 156}}, kGold);
    p.polygon({{44, 82}, {76, 82}, {60, 140}}, Vec4(1, 0.9f, 0.5f, 1));
    p.circle(hub, 40, kGold);
    p.circle(hub, 32, kInk);
    p.circle(hub, 12, kGold);
    return p.sprite();
  });
}

SpritePtr wheelMarker() {
  return cached("garage/wheel-marker", [] {
    Picture p(80, 80);
    p.polygon({{6, 76}, {74, 76}, {40, 6}}, kInk);
    p.polygon({{14, 72}, {66, 72}, {40, 16}}, kGold);
    return p.sprite();
  });
}

SpritePtr sideShade() {
  return cached("garage/side-shade", [] {
    Picture p(256, 4);
    for (int x = 0; x < 256; ++x) {
      float t = x / 255.0f;
      // A squared fall-off: 0.82 at the left edge, about 0.2 half way and 0 at the right edge.
      float a = 0.82f * (1 - t) * (1 - t);
      for (int y = 0; y < 4; ++y) p.roundedRect(static_cast<float>(x), static_cast<float>(y), 1, 1, 0, Vec4(0.02f, 0.03f, 0.05f, a));
    }
    return p.sprite();
  });
}

namespace {
// A little road running to the horizon under a sky, in a game's colours, with its name.
SpritePtr promo(int w, int h, Vec4 sky, Vec4 ground, const char* name, int textPx) {
  Picture p(w, h);
  p.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 14, sky);
  p.shade(Vec4(0.75f, 0.75f, 0.8f, 1), Vec4(1.1f, 1.1f, 1.15f, 1));
  p.roundedRect(0, 0, static_cast<float>(w), h * 0.42f, 14, ground);
  float cx = w * 0.5f, top = h * 0.42f;
  p.polygon({{cx - w * 0.32f, 0}, {cx + w * 0.32f, 0}, {cx + 6, top}, {cx - 6, top}}, Vec4(0.2f, 0.2f, 0.23f, 1));
  for (int i = 0; i < 4; ++i) {
    float y0 = top * (i / 4.0f), y1 = y0 + top * 0.12f;
    // The dashes narrow with the road towards the horizon. At h = 200 the horizon is at 84, and
    // dash 2 runs from 42 to about 52 with its width scaled from 0.5 to 0.38.
    float s0 = 1 - y0 / top, s1 = 1 - y1 / top;
    p.polygon({{cx - 4 * s0, y0}, {cx + 4 * s0, y0}, {cx + 4 * s1, y1}, {cx - 4 * s1, y1}}, Vec4(1, 0.9f, 0.4f, 1));
  }
  p.text(name, Vec2(cx, h * 0.72f), textPx, kWhite);
  return p.sprite();
}
}  // namespace

std::vector<SpritePtr> promoIcons() {
  return {cached("garage/promo-icon/0",
                 [] { return promo(128, 128, Vec4(0.95f, 0.5f, 0.2f, 1), Vec4(0.85f, 0.7f, 0.4f, 1), "DUNE", 28); }),
          cached("garage/promo-icon/1",
                 [] { return promo(128, 128, Vec4(0.3f, 0.5f, 0.9f, 1), Vec4(0.9f, 0.95f, 1, 1), "ICE", 30); })};
}

std::vector<SpritePtr> promoBanners() {
  return {cached("garage/promo-banner/0",
                 [] { return promo(480, 200, Vec4(0.95f, 0.5f, 0.2f, 1), Vec4(0.85f, 0.7f, 0.4f, 1), "DUNE RALLY", 44); }),
          cached("garage/promo-banner/1",
                 [] { return promo(480, 200, Vec4(0.3f, 0.5f, 0.9f, 1), Vec4(0.9f, 0.95f, 1, 1), "ICE ROAD", 44); })};
}

}  // namespace game::garage_art
