#include "game/content/scenery.h"

#include <string>

#include "game/core/art_cache.h"

namespace game::content {

namespace {

// The roadside of a segment reaches 95 m out on each side and the backdrop rings the car a few
// hundred metres out, so at any moment most of either lies outside the driver's view: grouped
// into squares of the ground, the renderer draws only the squares in view.
constexpr float kRoadsideCell = 16;
constexpr float kBackdropCell = 64;

std::shared_ptr<const Theme> grouped(Theme t) {
  for (const auto& variant : t.variants)
    for (const Piece& p : variant)
      if (p.mesh) p.mesh->clusterTriangles(kRoadsideCell);
  for (const Piece& p : t.backdrop)
    if (p.mesh) p.mesh->clusterTriangles(kBackdropCell);
  return std::make_shared<const Theme>(std::move(t));
}

}  // namespace

std::shared_ptr<const Theme> theme(int map) {
  if (map < 1 || map > 3) map = 0;
  return ArtCache::shared().get<const Theme>("scenery/" + std::to_string(map), [map] {
    switch (map) {
      case 1: return grouped(buildDesertTheme());
      case 2: return grouped(buildCityTheme());
      case 3: return grouped(buildSnowTheme());
      default: return grouped(buildCountrysideTheme());
    }
  });
}

}  // namespace game::content
