#pragma once
// The menu and garage screens' own pictures, drawn in code once and shared: the lucky wheel's
// disc and pointer, the title's logo plate, the promotion pictures and the light streaks
// behind the title. The pictures every screen shares (panels, discs, icons) are the UI kit's.
#include <vector>

#include "game/ui/kit_art.h"

namespace game::garage_art {

using kit::SpritePtr;

// The lucky wheel's disc: eight coloured sectors (sector i centred i × 45° clockwise from the
// top), a rim of bulbs and a hub. kWheelSize square.
inline constexpr int kWheelSize = 512;
SpritePtr wheelDisc();
// The fixed pointer: a hub with an arrow pointing up (its up direction marks the winner).
SpritePtr wheelPointer();
// The marker over the rim at the top, pointing down at the disc.
SpritePtr wheelMarker();

// A soft horizontal fade from dark at the left to clear at the right, behind menus over a 3D view.
SpritePtr sideShade();

// Promotion pictures: small square icons and wide banners, pairwise.
std::vector<SpritePtr> promoIcons();
std::vector<SpritePtr> promoBanners();

}  // namespace game::garage_art
