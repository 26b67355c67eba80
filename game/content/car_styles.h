#pragma once
// What each player car looks like: its body lines (lower hull and cabin cross-sections), its
// wheels, lamps, paint and the extras that set it apart (spoilers, scoops, stripes, roof lamps,
// fins, glowing strips), and where the driver sits. One style per car id 0-9; car 4, the
// Nomad, is the motorcycle and is built by its own code.
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/content/mesh_kit.h"

namespace game::content {

inline constexpr int kCarCount = 10;
inline constexpr int kMotorcycleId = 4;

enum class Spoiler { None, Lip, Wing, BigWing, Fins };

struct CarStyle {
  std::string name;
  engine::Vec4 paint{1};
  engine::Vec4 accent{0.1f, 0.1f, 0.1f, 1};  // stripes, livery, interior trim
  std::vector<HullStation> hull;    // rear to front
  std::vector<CabinStation> cabin;  // rear to front, first and last of no height
  std::vector<CabinSpan> spans;     // one per pair of cabin stations
  float wheelRadius = 0.31f;
  float wheelWidth = 0.22f;
  float rearAxle = -1.3f, frontAxle = 1.3f;
  float track = 0.76f;  // x of the wheel centres
  engine::Vec3 eye{-0.36f, 1.16f, -0.3f};  // the driver's eye
  float dashZ = 0.5f;    // z of the windscreen's foot, where the dashboard meets it
  float dashTop = 0.98f; // height of the dashboard top
  Spoiler spoiler = Spoiler::None;
  bool hoodScoop = false;
  bool stripes = false;     // two stripes over bonnet, roof and boot, in the accent colour
  bool roofLamps = false;   // a rally lamp pod on the roof
  bool mudFlaps = false;
  bool sideIntakes = false; // mid-engined cars' intakes ahead of the rear wheels
  bool glowStrips = false;  // self-lit accent strips along the sills and the tail
  int exhausts = 2;         // tail pipes
  bool centreExhaust = false;

  float length() const { return hull.back().z - hull.front().z; }
  float front() const { return hull.back().z; }
  float rear() const { return hull.front().z; }
  // The body's half width and top height at z (linear between stations).
  float halfWidthAt(float z) const;
  float hullTopAt(float z) const;
  float hullBottomAt(float z) const;
  // The cabin's roof line at z, or -1 where there is no cabin; and whether z lies on glass.
  float cabinTopAt(float z) const;
  bool cabinGlassAt(float z) const;
};

const CarStyle& carStyle(int id);

}  // namespace game::content
