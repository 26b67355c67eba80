#pragma once
// Geometry helpers for the game's procedural art, on top of the engine's shapes: flat-shaded
// polygons, lofted hulls for car bodies, and a few scenery shapes (cones, prisms, mounds).
// Every mesh winds its triangles clockwise seen from outside, like the engine's shapes.
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace game::content {

// Collects flat polygons; each one gets its own vertices and a normal computed from its
// points, turned to face `outward`.
class FlatMesh {
 public:
  // A convex polygon; uvs default to the points' x/z (or x/y for upright faces).
  void polygon(const std::vector<engine::Vec3>& pts, const engine::Vec3& outward);
  void polygon(const std::vector<engine::Vec3>& pts, const std::vector<engine::Vec2>& uvs, const engine::Vec3& outward);
  void quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d,
            const engine::Vec3& outward) {
    polygon({a, b, c, d}, outward);
  }
  bool empty() const { return positions_.empty(); }
  engine::Mesh mesh() const;

 private:
  std::vector<engine::Vec3> positions_, normals_;
  std::vector<engine::Vec2> uvs_;
  std::vector<uint32_t> triangles_;
};

// One cross-section of a car's lower body, at `z` along the car: from `yBottom` up to `yTop`,
// `halfWidth` across at the shoulder, with the edges cut by `bevel`. `openTop` leaves the top
// open between this station and the next (the cockpit opening), keeping `rim` wide door tops.
struct HullStation {
  float z = 0;
  float yBottom = 0.3f;
  float yTop = 0.9f;
  float halfWidth = 0.9f;
  float bevel = 0.08f;
  bool openTop = false;
};
struct HullMeshes {
  engine::Mesh paint;  // the outside panels (and the door tops round the cockpit opening)
  engine::Mesh tub;    // the cockpit's inside: door panels, floor, bulkheads
};
HullMeshes loftHull(const std::vector<HullStation>& stations, float rim = 0.09f);

// One cross-section of a cabin (the glasshouse): a trapezoid from `yBase` up to `yTop`,
// `halfBase` wide at the bottom and `halfTop` at the roof line.
struct CabinStation {
  float z = 0;
  float yBase = 0.9f;
  float yTop = 1.3f;
  float halfBase = 0.8f;
  float halfTop = 0.65f;
};
// How each span between two cabin stations is clad: the top face (windscreen, roof, rear
// window) and the two sides (pillars or side windows) are glass or paint.
struct CabinSpan {
  bool topGlass = false;
  bool sideGlass = false;
};
struct CabinMeshes {
  engine::Mesh paint;     // roof and pillars, outside
  engine::Mesh glass;     // windows, outside
  engine::Mesh interior;  // roof lining and pillars seen from inside, slightly inset
};
CabinMeshes loftCabin(const std::vector<CabinStation>& stations, const std::vector<CabinSpan>& spans);

// A cone standing on the origin, `height` tall (pines, traffic cones).
engine::Mesh cone(float radius, float height, int segments = 8);
// A prism: a convex polygon in x/y (points counter-clockwise seen from -z) pushed `depth`
// along z, centred (roofs, wedges, ramps).
engine::Mesh prism(const std::vector<engine::Vec2>& outline, float depth);
// A low mound: a flattened half-dome `radius` across and `height` tall on y = 0, its base
// below the ground (hills, dunes, snow banks).
engine::Mesh mound(float radius, float height, int rings = 4, int segments = 10);

// A ring tube in x/y around the z axis (steering-wheel rims, tyres seen edge on): `radius` to
// the tube's centre, `tube` its thickness.
engine::Mesh torus(float radius, float tube, int segments = 24, int sides = 6);
// A flat quad in x/y facing -z with the given uv rectangle (u0, v0) - (u1, v1).
engine::Mesh uvQuad(float width, float height, const engine::Vec2& uv0, const engine::Vec2& uv1);

// A headlight beam lying on the road (just above it): from z0 forward `length` metres,
// widening from w0 to w1 about x; its uv runs 0 to 1 along it (for the beam texture).
engine::Mesh beamOnRoad(float x, float z0, float length, float w0, float w1);

// Shorthands for the builders.
inline engine::Mat4 at(const engine::Vec3& p) { return engine::trs(p); }
inline engine::Mat4 at(const engine::Vec3& p, const engine::Vec3& eulerDeg, const engine::Vec3& s = engine::Vec3(1)) {
  return engine::trs(p, engine::euler(eulerDeg), s);
}

}  // namespace game::content
