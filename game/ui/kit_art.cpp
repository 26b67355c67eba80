#include "game/ui/kit_art.h"

#include <cmath>
#include <functional>

#include "game/core/art_cache.h"
#include "game/ui/picture.h"

namespace game::kit {

using engine::Vec2;
using engine::Vec4;

SpritePtr cached(const std::string& name, const std::function<SpritePtr()>& draw) {
  return ArtCache::shared().get<const engine::Sprite>(name, draw);
}

Vec2 polar(Vec2 c, float r, float deg) {
  float a = deg * engine::kDeg2Rad;
  return c + Vec2(std::cos(a), std::sin(a)) * r;
}

namespace {
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kInk{0.05f, 0.06f, 0.08f, 1};
// Detail that stays lighter than the ink under a tint.
const Vec4 kShade{0.72f, 0.72f, 0.74f, 1};
}  // namespace

SpritePtr panel() {
  return cached("kit/panel", [] {
    Picture p(64, 64);
    p.roundedRect(0, 0, 64, 64, 18, kWhite);
    p.roundedRect(2, 2, 60, 60, 16, Vec4(0.94f, 0.94f, 0.96f, 1));
    return p.sprite(Vec4(20));
  });
}

SpritePtr disc() {
  return cached("kit/disc", [] {
    Picture p(128, 128);
    p.circle(p.centre(), 63, Vec4(0.78f, 0.78f, 0.8f, 1));
    p.circle(p.centre(), 58, kWhite);
    return p.sprite();
  });
}

SpritePtr ring() {
  return cached("kit/ring", [] {
    Picture p(128, 128);
    p.ring(p.centre(), 63, 53, kWhite);
    return p.sprite();
  });
}

SpritePtr outline() {
  return cached("kit/outline", [] {
    Picture p(64, 64);
    constexpr float kRadius = 18, kLine = 5;
    // The corners' quarter rings, and the straight sides between them.
    const Vec2 corners[4] = {
        {kRadius, kRadius}, {64 - kRadius, kRadius}, {64 - kRadius, 64 - kRadius}, {kRadius, 64 - kRadius}};
    for (int i = 0; i < 4; ++i)
      p.arc(corners[i], kRadius, kRadius - kLine, 180.0f + 90.0f * i, 270.0f + 90.0f * i, kWhite);
    p.roundedRect(kRadius, 0, 64 - 2 * kRadius, kLine, 0, kWhite);
    p.roundedRect(kRadius, 64 - kLine, 64 - 2 * kRadius, kLine, 0, kWhite);
    p.roundedRect(0, kRadius, kLine, 64 - 2 * kRadius, 0, kWhite);
    p.roundedRect(64 - kLine, kRadius, kLine, 64 - 2 * kRadius, 0, kWhite);
    return p.sprite(Vec4(20));
  });
}

namespace {
// The race's icons.
void drawRaceIcon(Picture& p, Icon which) {
  Vec2 c = p.centre();
  switch (which) {
    case Icon::Pause:
      p.roundedRect(26, 20, 16, 56, 4, kWhite);
      p.roundedRect(54, 20, 16, 56, 4, kWhite);
      break;
    case Icon::Camera:
      p.roundedRect(12, 22, 72, 48, 9, kWhite);
      p.roundedRect(34, 62, 28, 16, 5, kWhite);
      p.circle(c + Vec2(0, -2), 17, kInk);
      p.circle(c + Vec2(0, -2), 11, kWhite);
      break;
    case Icon::Horn:
      // A bulb horn: the rubber bulb, the tube and the flared bell, and its sound.
      p.circle(Vec2(20, 48), 13, kWhite);
      p.roundedRect(28, 43, 24, 10, 3, kWhite);
      p.polygon({{50, 44}, {74, 30}, {74, 66}, {50, 52}}, kWhite);
      p.arc(Vec2(74, 48), 14, 9, -50, 50, kWhite);
      p.arc(Vec2(74, 48), 24, 19, -50, 50, kWhite);
      break;
    case Icon::Nitro:
      p.polygon({{48, 90}, {70, 58}, {64, 30}, {48, 8}, {32, 30}, {26, 58}}, Vec4(1, 0.62f, 0.12f, 1));
      p.polygon({{48, 66}, {58, 46}, {54, 28}, {48, 16}, {42, 28}, {38, 46}}, Vec4(1, 0.93f, 0.45f, 1));
      break;
    case Icon::Clock:
      p.ring(c, 40, 32, kWhite);
      p.line(c, c + Vec2(0, 24), 7, kWhite);
      p.line(c, c + Vec2(17, 0), 7, kWhite);
      p.circle(c, 6, kWhite);
      break;
    case Icon::Video:
      p.roundedRect(8, 18, 80, 60, 14, kWhite);
      p.polygon({{38, 32}, {38, 64}, {64, 48}}, kInk);
      break;
    case Icon::Chevron:
      p.polygon({{48, 84}, {88, 44}, {70, 44}, {48, 66}, {26, 44}, {8, 44}}, kWhite);
      p.polygon({{48, 52}, {88, 12}, {70, 12}, {48, 34}, {26, 12}, {8, 12}}, kWhite);
      break;
    case Icon::Close:
      p.line(Vec2(24, 24), Vec2(72, 72), 12, kWhite);
      p.line(Vec2(24, 72), Vec2(72, 24), 12, kWhite);
      break;
    default:
      break;
  }
}

// The menus' icons.
void drawMenuIcon(Picture& p, Icon which) {
  Vec2 c = p.centre();
  switch (which) {
    case Icon::Coin:
      p.circle(c, 42, kWhite);
      p.ring(c, 35, 30, kShade);
      p.roundedRect(43, 30, 10, 36, 4, kShade);
      break;
    case Icon::Key:
      p.ring(Vec2(28, 48), 20, 10, kWhite);
      p.line(Vec2(46, 48), Vec2(88, 48), 11, kWhite);
      p.line(Vec2(72, 48), Vec2(72, 30), 10, kWhite);
      p.line(Vec2(84, 48), Vec2(84, 34), 10, kWhite);
      break;
    case Icon::Gear:
      for (int i = 0; i < 8; ++i) p.line(polar(c, 26, i * 45.0f), polar(c, 42, i * 45.0f), 15, kWhite);
      p.ring(c, 34, 13, kWhite);
      break;
    case Icon::Calendar:
      p.roundedRect(12, 10, 72, 68, 10, kWhite);
      p.roundedRect(19, 17, 58, 44, 4, kInk);
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) p.roundedRect(24.0f + col * 17, 22.0f + row * 19, 12, 13, 2, kWhite);
      p.line(Vec2(32, 74), Vec2(32, 88), 8, kWhite);
      p.line(Vec2(64, 74), Vec2(64, 88), 8, kWhite);
      break;
    case Icon::Wheel:
      p.ring(c, 43, 35, kWhite);
      for (int i = 0; i < 8; ++i) p.line(c, polar(c, 36, i * 45.0f + 22.5f), 5, kWhite);
      p.circle(c, 10, kWhite);
      p.polygon({{40, 94}, {56, 94}, {48, 78}}, kWhite);
      break;
    case Icon::Trophy:
      p.polygon({{22, 84}, {74, 84}, {68, 50}, {48, 38}, {28, 50}}, kWhite);
      p.arc(Vec2(24, 68), 16, 10, 90, 270, kWhite);
      p.arc(Vec2(72, 68), 16, 10, -90, 90, kWhite);
      p.roundedRect(42, 20, 12, 22, 3, kWhite);
      p.roundedRect(26, 8, 44, 14, 4, kWhite);
      break;
    case Icon::Plus:
      p.line(Vec2(48, 18), Vec2(48, 78), 16, kWhite);
      p.line(Vec2(18, 48), Vec2(78, 48), 16, kWhite);
      break;
    case Icon::Back:
      p.line(Vec2(60, 16), Vec2(30, 48), 15, kWhite);
      p.line(Vec2(30, 48), Vec2(60, 80), 15, kWhite);
      break;
    case Icon::Next:
      p.line(Vec2(36, 16), Vec2(66, 48), 15, kWhite);
      p.line(Vec2(66, 48), Vec2(36, 80), 15, kWhite);
      break;
    case Icon::Lock:
      p.arc(Vec2(48, 56), 24, 15, 0, 180, kWhite);
      p.roundedRect(32, 54, 9, 6, 0, kWhite);
      p.roundedRect(55, 54, 9, 6, 0, kWhite);
      p.roundedRect(18, 10, 60, 46, 8, kWhite);
      p.circle(Vec2(48, 38), 7, kInk);
      p.roundedRect(45, 20, 6, 16, 2, kInk);
      break;
    case Icon::Play:
      p.polygon({{28, 14}, {28, 82}, {82, 48}}, kWhite);
      break;
    case Icon::Car:
      p.roundedRect(6, 28, 84, 24, 9, kWhite);
      p.polygon({{24, 50}, {34, 70}, {64, 70}, {76, 50}}, kWhite);
      p.polygon({{32, 52}, {39, 65}, {47, 65}, {47, 52}}, kInk);
      p.polygon({{52, 52}, {52, 65}, {61, 65}, {69, 52}}, kInk);
      for (float x : {26.0f, 70.0f}) {
        p.circle(Vec2(x, 28), 12, kInk);
        p.circle(Vec2(x, 28), 7, kWhite);
      }
      break;
    case Icon::Map:
      p.polygon({{8, 18}, {8, 78}, {34, 86}, {34, 26}}, kWhite);
      p.polygon({{36, 26}, {36, 86}, {60, 78}, {60, 18}}, kShade);
      p.polygon({{62, 18}, {62, 78}, {88, 86}, {88, 26}}, kWhite);
      break;
    case Icon::Flag:
      p.line(Vec2(20, 8), Vec2(20, 88), 8, kWhite);
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
          p.roundedRect(24.0f + col * 12, 84.0f - (row + 1) * 11, 12, 11, 0, (row + col) % 2 ? kInk : kWhite);
      break;
    case Icon::Sound:
      p.polygon({{10, 36}, {10, 60}, {28, 60}, {50, 80}, {50, 16}, {28, 36}}, kWhite);
      p.arc(Vec2(50, 48), 18, 12, -50, 50, kWhite);
      p.arc(Vec2(50, 48), 32, 26, -50, 50, kWhite);
      break;
    case Icon::Mirror:
      p.roundedRect(8, 26, 80, 44, 16, kWhite);
      p.roundedRect(15, 33, 66, 30, 11, kInk);
      p.line(Vec2(26, 40), Vec2(44, 56), 5, kShade);
      p.line(Vec2(40, 40), Vec2(52, 51), 5, kShade);
      break;
    case Icon::Check:
      p.line(Vec2(16, 50), Vec2(38, 26), 15, kWhite);
      p.line(Vec2(38, 26), Vec2(80, 72), 15, kWhite);
      break;
    case Icon::Gift:
      p.roundedRect(14, 8, 68, 50, 5, kWhite);
      p.roundedRect(8, 56, 80, 18, 4, kWhite);
      p.roundedRect(42, 8, 12, 66, 0, kShade);
      p.ring(Vec2(36, 80), 11, 5, kWhite);
      p.ring(Vec2(60, 80), 11, 5, kWhite);
      break;
    case Icon::Exit:
      p.roundedRect(12, 10, 44, 76, 6, kWhite);
      p.roundedRect(19, 17, 30, 62, 3, kInk);
      p.line(Vec2(40, 48), Vec2(84, 48), 10, kWhite);
      p.polygon({{72, 66}, {92, 48}, {72, 30}}, kWhite);
      break;
    case Icon::Share:
      p.line(Vec2(24, 48), Vec2(70, 74), 7, kWhite);
      p.line(Vec2(24, 48), Vec2(70, 22), 7, kWhite);
      p.circle(Vec2(24, 48), 14, kWhite);
      p.circle(Vec2(70, 74), 14, kWhite);
      p.circle(Vec2(70, 22), 14, kWhite);
      break;
    case Icon::Star: {
      std::vector<Vec2> pts;
      for (int i = 0; i < 10; ++i) pts.push_back(polar(c + Vec2(0, -3), i % 2 ? 19.0f : 44.0f, 90.0f + i * 36.0f));
      p.polygon(pts, kWhite);
      break;
    }
    case Icon::Paint:
      p.circle(Vec2(48, 36), 26, kWhite);
      p.polygon({{25, 46}, {48, 88}, {71, 46}}, kWhite);
      p.circle(Vec2(40, 32), 7, kShade);
      break;
    default:
      break;
  }
}
}  // namespace

SpritePtr icon(Icon which) {
  const int i = static_cast<int>(which);
  if (i < 0 || i >= kIconCount) return nullptr;
  return cached("kit/icon/" + std::to_string(i), [which] {
    Picture p(96, 96);
    if (which <= Icon::Close)
      drawRaceIcon(p, which);
    else
      drawMenuIcon(p, which);
    return p.sprite();
  });
}

}  // namespace game::kit
