#pragma once
// One segment of the endless highway: the asphalt with its lane paint, the barriers (solid
// colliders tagged "Wall"), street lights where the map has them, the map's roadside, and the
// TriggerNextRoad volume at its start that moves the loop on when the car arrives.
#include "game/content/scenery.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::content {

// The meshes every segment of a race shares.
struct RoadKit {
  Piece surface;
  Piece barriers;
  Piece lampHeads;  // self-lit
  Piece lampGlows;  // additive halos and light pools
};
RoadKit roadKit(const Theme& theme, bool twoWay);

// Segment `index` of the loop, under the road root at local z = index x kSegmentLength.
engine::Object* buildSegment(engine::World& world, engine::Object* road, int index, const RoadKit& kit, const Theme& theme);

}  // namespace game::content
