#pragma once
// A player car's outside, built once per car from its style (kept in the art cache) and shared
// by every copy of its template: the painted panels, trim, chrome, lamp lenses, glass and one wheel, plus the inside
// of the body shell for the cockpit builder.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "game/content/car_styles.h"

namespace game::content {

struct CarBodyArt {
  std::shared_ptr<engine::Mesh> paint;   // drawn with the car's own paint material
  std::shared_ptr<engine::Mesh> trim;    // matte, vertex colours
  std::shared_ptr<engine::Mesh> chrome;  // glossy, vertex colours
  std::shared_ptr<engine::Mesh> lamps;   // self-lit lenses and glowing strips
  std::shared_ptr<engine::Mesh> glass;
  std::shared_ptr<engine::Mesh> mirrorGlass;  // the door mirrors' glass, textured as a reflection
  std::shared_ptr<engine::Mesh> wheel;   // one wheel about its own x axis, glossy
  engine::Mesh tub;                      // the shell's inside: door panels, floor, bulkheads
  engine::Mesh cabinInside;              // roof lining and pillars from inside
};

// Where a car's lights sit (in body space), for the glows, beams, brake lights and flames.
struct CarLamps {
  std::vector<engine::Vec3> head;     // headlamp centres
  std::vector<engine::Vec3> tail;     // tail lamp centres
  std::vector<engine::Vec3> exhaust;  // tail-pipe mouths
  std::vector<engine::Vec3> extra;    // roof lamps
};

std::shared_ptr<const CarBodyArt> carBodyArt(int id);
CarLamps carLamps(const CarStyle& style);

}  // namespace game::content
