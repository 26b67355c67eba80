#include "game/content/scenery.h"

#include <set>

namespace game::content {

namespace {

// The roadside of a segment reaches 95 m out on each side and the backdrop rings the car a few
// hundred metres out, so at any moment most of either lies outside the driver's view: grouped
// into squares of the ground, the renderer draws only the squares in view.
constexpr float kRoadsideCell = 16;
constexpr float kBackdropCell = 64;

const Theme& grouped(const Theme& t) {
  static std::set<const Theme*> done;
  if (done.insert(&t).second) {
    for (const auto& variant : t.variants)
      for (const Piece& p : variant)
        if (p.mesh) p.mesh->clusterTriangles(kRoadsideCell);
    for (const Piece& p : t.backdrop)
      if (p.mesh) p.mesh->clusterTriangles(kBackdropCell);
  }
  return t;
}

}  // namespace

const Theme& theme(int map) {
  switch (map) {
    case 1: return grouped(desertTheme());
    case 2: return grouped(cityTheme());
    case 3: return grouped(snowTheme());
    default: return grouped(countrysideTheme());
  }
}

}  // namespace game::content
