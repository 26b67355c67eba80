/*
 * Draws the race's own pictures in code, each through cached() under a text key, with the drawing
 * itself in the lambda passed along. Whatever changes a picture therefore has to be part of its
 * key, as the dial's top, the arrow's side and the countdown's index are. Angles are degrees
 * counted counterclockwise from the right, so 90 is up. The dial's band, red zone, ticks and
 * numbers all take their angles from dialAngle, and the needle's hub is placed by kNeedleHub so
 * that its image can turn about that point.
 */
#include "game/screens/race/race_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/ui/kit_art.h"
#include "game/ui/picture.h"

namespace game::race_art {

using engine::Vec2;
using engine::Vec4;

namespace {
using kit::cached;
using kit::polar;

// The dial's angle for a speed: 165° at 0, 10° at the top of the scale.
float dialAngle(float kmh, float top) { return 165.0f - 155.0f * kmh / top; }
// The wider step thins out the numbers of a long scale: 180 still carries seven of them 30 apart,
// 200 carries six 40 apart.
int labelStep(float top) { return top > 180 ? 40 : 30; }

const Vec4 kWhite{1, 1, 1, 1};

// Text with a dark rim around it, for pictures seen over the road.
void outlinedText(Picture& p, const std::string& s, Vec2 c, int px, const Vec4& color, float rim) {
  // Twelve dark copies, 30° apart on a circle of radius rim, make the edge; the coloured text goes
  // last, or they would cover it.
  for (int i = 0; i < 12; ++i) {
    float a = i * 30.0f * engine::kDeg2Rad;
    p.text(s, c + Vec2(std::cos(a), std::sin(a)) * rim, px, Vec4(0, 0, 0, 0.85f));
  }
  p.text(s, c, px, color);
}
}  // namespace

float DialTop(float kmh) {
  const float step = static_cast<float>(labelStep(std::max(kmh, 1.0f)));
  // The 1e-4 keeps a speed that already sits on a number, give or take float error, from moving up
  // to the next one: 150 stays 150, while 160 becomes 180 and 190 becomes 200. Lower speeds get
  // the smallest scale, 150.
  float top = std::max(150.0f, std::ceil(kmh / step - 1e-4f) * step);
  // Rounding up may have crossed into the wider numbering.
  return std::ceil(top / static_cast<float>(labelStep(top)) - 1e-4f) * static_cast<float>(labelStep(top));
}

SpritePtr dial(float top) {
  return cached("race/dial/" + std::to_string(std::lround(top)), [top] {
    Picture p(kDialSize, kDialSize);
    Vec2 c = p.centre();
    // The tick divides the step exactly, so that every number lands on a tick: 30 / 3 = 10 and 40
    // / 2 = 20.
    const int step = labelStep(top), tick = step / (step == 30 ? 3 : 2);
    const float red = top * 0.8f;
    p.circle(c, 206, Vec4(0.04f, 0.05f, 0.07f, 0.72f));
    p.ring(c, 207, 199, Vec4(0.72f, 0.76f, 0.82f, 0.95f));
    // The scale band, its red zone over the last fifth.
    p.arc(c, 186, 180, dialAngle(top, top), dialAngle(0, top), Vec4(0.85f, 0.88f, 0.92f, 0.9f));
    // arc() gets the smaller angle first, which belongs to the higher speed: with top 150 the red
    // runs from 10° to 165 - 155 * 0.8 = 41°.
    p.arc(c, 192, 170, dialAngle(top, top), dialAngle(red, top), Vec4(0.95f, 0.16f, 0.12f, 0.95f));
    for (int kmh = 0; kmh <= static_cast<int>(top + 0.5f); kmh += tick) {
      bool major = kmh % step == 0;
      float a = dialAngle(static_cast<float>(kmh), top);
      float inner = major ? 150.0f : 164.0f;
      Vec4 col = static_cast<float>(kmh) >= red ? Vec4(1, 0.55f, 0.5f, 1) : kWhite;
      p.line(polar(c, inner, a), polar(c, 184, a), major ? 6.0f : 3.0f, col);
      if (major) p.text(std::to_string(kmh), polar(c, 122, a), kmh >= 100 ? (top > 180 ? 24 : 27) : 30, col);
    }
    p.circle(c, 22, Vec4(0.2f, 0.22f, 0.26f, 1));
    p.ring(c, 22, 17, Vec4(0.6f, 0.62f, 0.66f, 1));
    return p.sprite();
  });
}

SpritePtr needle() {
  return cached("race/needle", [] {
    Picture p(200, 32);
    const float hub = 200 * kNeedleHub;
    // The hub is at 200 * 0.08 = 16, so the tail begins at x = 2, still inside the picture.
    p.polygon({{hub - 14, 12}, {hub - 14, 20}, {196, 17}, {196, 15}}, Vec4(1, 0.32f, 0.08f, 1));
    p.circle(Vec2(hub, 16), 11, Vec4(0.9f, 0.28f, 0.06f, 1));
    p.circle(Vec2(hub, 16), 5, Vec4(0.15f, 0.15f, 0.17f, 1));
    return p.sprite();
  });
}

SpritePtr arrow(bool right) {
  return cached(right ? "race/arrow-right" : "race/arrow-left", [right] {
    Picture p(160, 160);
    p.roundedRect(2, 2, 156, 156, 30, Vec4(0.86f, 0.88f, 0.92f, 0.55f));
    p.roundedRect(7, 7, 146, 146, 26, Vec4(0.08f, 0.1f, 0.13f, 0.62f));
    float s = right ? 1.0f : -1.0f;
    Vec2 c(80, 80);
    p.polygon({c + Vec2(44 * s, 0), c + Vec2(-30 * s, 46), c + Vec2(-30 * s, -46)}, Vec4(1, 1, 1, 0.95f));
    return p.sprite();
  });
}

namespace {
SpritePtr pedal(int w, int h, const Vec4& accent) {
  Picture p(w, h);
  p.roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 22, Vec4(0.85f, 0.87f, 0.9f, 0.7f));
  p.roundedRect(5, 5, w - 10.0f, h - 10.0f, 18, Vec4(0.16f, 0.17f, 0.2f, 0.85f));
  // Rubber ribs across the pedal.
  for (float y = 24; y < h - 20; y += 22) p.line(Vec2(22, y), Vec2(w - 22.0f, y), 8, Vec4(0.36f, 0.38f, 0.42f, 0.95f));
  p.roundedRect(5, 5, w - 10.0f, 14, 7, accent);
  return p.sprite();
}
}  // namespace

SpritePtr throttlePedal() {
  return cached("race/throttle", [] { return pedal(130, 210, Vec4(0.2f, 0.85f, 0.35f, 1)); });
}

SpritePtr brakePedal() {
  return cached("race/brake", [] { return pedal(150, 120, Vec4(0.95f, 0.22f, 0.18f, 1)); });
}

SpritePtr steeringWheel() {
  return cached("race/steering-wheel", [] {
    Picture p(300, 300);
    Vec2 c = p.centre();
    const Vec4 rim(0.1f, 0.1f, 0.12f, 0.92f);
    // The spokes end at 128, within the rim's 117 to 147, so the rim drawn next covers their ends.
    for (float a : {0.0f, 180.0f, 270.0f}) p.line(c, polar(c, 128, a), 26, rim);
    p.ring(c, 147, 117, rim);
    p.ring(c, 141, 135, Vec4(0.35f, 0.36f, 0.4f, 0.9f));
    p.arc(c, 147, 117, 84, 96, Vec4(1, 0.78f, 0.1f, 1));  // the top of the wheel
    p.circle(c, 44, rim);
    p.ring(c, 44, 38, Vec4(0.45f, 0.46f, 0.5f, 1));
    p.circle(c, 13, Vec4(0.8f, 0.8f, 0.84f, 1));
    return p.sprite();
  });
}

std::vector<SpritePtr> countdownSteps() {
  const char* labels[4] = {"GO", "1", "2", "3"};
  std::vector<SpritePtr> steps;
  for (int i = 0; i < 4; ++i)
    steps.push_back(cached("race/countdown/" + std::to_string(i), [label = labels[i], go = i == 0] {
      Picture p(256, 256);
      Vec2 c = p.centre();
      p.circle(c, 118, go ? Vec4(0.9f, 0.95f, 0.9f, 0.9f) : Vec4(1, 0.8f, 0.15f, 0.95f));
      p.circle(c, 108, go ? Vec4(0.1f, 0.62f, 0.25f, 1) : Vec4(0.08f, 0.09f, 0.12f, 1));
      outlinedText(p, label, c, go ? 112 : 168, go ? kWhite : Vec4(1, 0.86f, 0.2f, 1), 4);
      return p.sprite();
    }));
  return steps;
}

}  // namespace game::race_art
