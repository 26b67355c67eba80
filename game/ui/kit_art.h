#pragma once
// The pictures every screen shares, drawn in code when first needed and handed out again: the rounded panel,
// the disc and the ring, and the icons. They are white (or white with grey detail), meant to be
// tinted by their image's colour.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/ui/graphic.h"

namespace game::kit {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// A white rounded rectangle for panels, rows and badges (sliced: 20-pixel borders).
SpritePtr panel();
// A white disc with a darker rim, for round buttons and badges.
SpritePtr disc();
// A white ring (radial fills: the combo window, the continue countdown).
SpritePtr ring();
// A white rounded outline, the panel's shape as a line (sliced: 20-pixel borders), for the
// pad's focus highlight.
SpritePtr outline();

// White icons (96 square).
enum class Icon {
  // The race's.
  Pause, Camera, Horn, Nitro, Clock, Video, Chevron, Close,
  // The menus'.
  Coin, Key, Gear, Calendar, Wheel, Trophy, Plus, Back, Next, Lock, Play, Car, Map, Flag, Sound, Mirror, Check, Gift,
  Exit, Share, Star, Paint,
};
inline constexpr int kIconCount = static_cast<int>(Icon::Paint) + 1;
SpritePtr icon(Icon which);

// For the screens' own pictures: draws the picture of that name the first time it is asked for
// (kept in the art cache), then hands out the same one; and the point at radius r and angle deg
// (counter-clockwise from +x) round c.
SpritePtr cached(const std::string& name, const std::function<SpritePtr()>& draw);
engine::Vec2 polar(engine::Vec2 c, float r, float deg);

}  // namespace game::kit
