/*
 * Builds flat-shaded meshes by feeding polygons to FlatMesh, which gives each polygon its own
 * vertices and a single normal. Callers pass a rough outward direction instead of keeping a strict
 * point order, and polygon() uses it to settle the normal's sign and the winding. The shape
 * functions sample cross-sections or rings and join neighbours with quads. The hull and cabin
 * builders also sort their panels into separate meshes, so that paint, glass and interior can have
 * different materials.
 */
#include "game/content/mesh_kit.h"

#include <cmath>

namespace game::content {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

// Newell's normal of a polygon: robust when some of its points coincide.
Vec3 newell(const std::vector<Vec3>& pts) {
  // Sums one term per edge. The result's length is twice the area and its sign follows the point
  // order: a unit square in the xy plane, taken counter-clockwise from the origin, gives (0, 0,
  // 2).
  Vec3 n(0);
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec3& a = pts[i];
    const Vec3& b = pts[(i + 1) % pts.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

Vec2 planarUv(const Vec3& p, const Vec3& n) {
  // Drops the axis the normal leans on most, so the texture is stretched least, at one texture
  // unit per unit of length. Ties go to y first, then x.
  Vec3 a = glm::abs(n);
  if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
  if (a.x >= a.z) return {p.z, p.y};
  return {p.x, p.y};
}

}  // namespace

void FlatMesh::polygon(const std::vector<Vec3>& pts, const Vec3& outward) {
  std::vector<Vec2> uvs;
  // Left unnormalized, since planarUv only compares the sizes of its components.
  Vec3 n = newell(pts);
  for (const Vec3& p : pts) uvs.push_back(planarUv(p, n));
  polygon(pts, uvs, outward);
}

void FlatMesh::polygon(const std::vector<Vec3>& pts, const std::vector<Vec2>& uvs, const Vec3& outward) {
  if (pts.size() < 3) return;
  Vec3 n = newell(pts);
  float len = glm::length(n);
  // Coincident or collinear points end here; dividing by their zero length would give an invalid
  // normal.
  if (len < 1e-9f) return;  // no area
  n /= len;
  // Only the sign of the dot product counts, so outward need not be of unit length. If it is
  // perpendicular to the face, the normal from the point order stands.
  if (glm::dot(n, outward) < 0) n = -n;
  // Vertices are not shared between polygons, which keeps the edges between faces sharp.
  const uint32_t first = static_cast<uint32_t>(positions_.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    positions_.push_back(pts[i]);
    normals_.push_back(n);
    uvs_.push_back(i < uvs.size() ? uvs[i] : Vec2(0));
  }
  // A fan from the first point: eight points give six triangles. This needs a convex outline, or
  // at least one whose first point sees all the others.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
    uint32_t a = first, b = first + i, c = first + i + 1;
    // The winding is checked per triangle and b and c are swapped where needed, so each triangle's
    // cross product agrees with the stored normal.
    Vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (glm::dot(face, n) < 0)
      triangles_.insert(triangles_.end(), {a, c, b});
    else
      triangles_.insert(triangles_.end(), {a, b, c});
  }
}

Mesh FlatMesh::mesh() const {
  Mesh m;
  m.setPositions(positions_);
  m.setNormals(normals_);
  m.setUvs(uvs_);
  m.setTriangles(triangles_);  // no tangents: no shader reads them
  return m;
}

// ------------------------------------------------------------------ car hulls

namespace {

// The eight corners of a hull cross-section, going round from the bottom left.
std::vector<Vec3> section(const HullStation& s) {
  float hw = s.halfWidth, yb = s.yBottom, yt = std::max(s.yTop, s.yBottom + 0.01f);
  // The bevel stops at 45% of the height and of the half width, so opposite bevels cannot meet.
  // With height 0.5, half width 0.8 and bevel 0.3 it becomes 0.225, leaving 0.05 of upright side.
  float b = std::min({s.bevel, (yt - yb) * 0.45f, hw * 0.45f});
  float bottomIn = hw * 0.06f;  // the sill tucks in a little under the body
  // loftHull depends on this order: points 3 and 4 are the ends of the top edge, and points 7 and
  // 0 close the underside.
  return {{-hw + bottomIn, yb, s.z}, {-hw, yb + b, s.z}, {-hw, yt - b, s.z},      {-hw + b, yt, s.z},
          {hw - b, yt, s.z},        {hw, yt - b, s.z},  {hw, yb + b, s.z},       {hw - bottomIn, yb, s.z}};
}

}  // namespace

HullMeshes loftHull(const std::vector<HullStation>& stations, float rim) {
  rim = std::max(rim, 0.01f);
  FlatMesh paint, tub;
  // A single station has nothing to join to, so both meshes come back empty.
  if (stations.size() < 2) return {};
  for (size_t i = 0; i + 1 < stations.size(); ++i) {
    const HullStation& s0 = stations[i];
    const HullStation& s1 = stations[i + 1];
    auto a = section(s0), b = section(s1);
    // Joins each of the eight edges to the same edge of the next section. Outward is measured from
    // a point on the centre line at the panel's own z.
    for (size_t k = 0; k < 8; ++k) {
      size_t k1 = (k + 1) % 8;
      Vec3 mid = (a[k] + a[k1] + b[k] + b[k1]) * 0.25f;
      Vec3 axis(0, (s0.yBottom + s0.yTop) * 0.5f, mid.z);
      Vec3 out = mid - axis;
      // The flag of the first station opens the whole span up to the next one, so the flag on the
      // last station opens nothing.
      if (k == 3 && s0.openTop) {
        // The cockpit opening: two door tops, and the door panels dropping inside.
        // (Dark like window seals: they belong to the inside.)
        Vec3 in0(rim, 0, 0);
        tub.quad(a[3], a[3] + in0, b[3] + in0, b[3], Vec3(0, 1, 0));
        tub.quad(a[4] - in0, a[4], b[4], b[4] - in0, Vec3(0, 1, 0));
        // The cockpit floor lies 0.12 above the hull's bottom and follows it from station to
        // station.
        float floorY0 = s0.yBottom + 0.12f, floorY1 = s1.yBottom + 0.12f;
        Vec3 l0 = a[3] + in0, l1 = b[3] + in0, r0 = a[4] - in0, r1 = b[4] - in0;
        tub.quad(l0, l1, Vec3(l1.x, floorY1, l1.z), Vec3(l0.x, floorY0, l0.z), Vec3(1, 0, 0));
        tub.quad(r0, r1, Vec3(r1.x, floorY1, r1.z), Vec3(r0.x, floorY0, r0.z), Vec3(-1, 0, 0));
        tub.quad(Vec3(l0.x, floorY0, l0.z), Vec3(l1.x, floorY1, l1.z), Vec3(r1.x, floorY1, r1.z),
                 Vec3(r0.x, floorY0, r0.z), Vec3(0, 1, 0));
        // Bulkheads where the opening starts and ends.
        if (i == 0 || !stations[i - 1].openTop)
          tub.quad(l0, r0, Vec3(r0.x, floorY0, r0.z), Vec3(l0.x, floorY0, l0.z), Vec3(0, 0, 1));
        // Neighbouring open spans get no wall between them, so they form one cockpit. The end
        // walls face into it.
        if (i + 2 >= stations.size() || !s1.openTop)
          tub.quad(l1, r1, Vec3(r1.x, floorY1, r1.z), Vec3(l1.x, floorY1, l1.z), Vec3(0, 0, -1));
        continue;
      }
      paint.quad(a[k], a[k1], b[k1], b[k], out);
    }
  }
  // The caps assume that stations run in order of rising z.
  paint.polygon(section(stations.front()), Vec3(0, 0, -1));
  paint.polygon(section(stations.back()), Vec3(0, 0, 1));
  return {paint.mesh(), tub.mesh()};
}

CabinMeshes loftCabin(const std::vector<CabinStation>& st, const std::vector<CabinSpan>& spans) {
  FlatMesh paint, glass, inside;
  const float inset = 0.025f;
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    const CabinStation& a = st[i];
    const CabinStation& b = st[i + 1];
    // Missing span entries fall back to a default CabinSpan, so the list may be shorter than the
    // number of gaps.
    CabinSpan span = i < spans.size() ? spans[i] : CabinSpan{};
    // Corners: base left, top left, top right, base right.
    Vec3 al(-a.halfBase, a.yBase, a.z), atl(-a.halfTop, a.yTop, a.z), atr(a.halfTop, a.yTop, a.z),
        ar(a.halfBase, a.yBase, a.z);
    Vec3 bl(-b.halfBase, b.yBase, b.z), btl(-b.halfTop, b.yTop, b.z), btr(b.halfTop, b.yTop, b.z),
        br(b.halfBase, b.yBase, b.z);
    // Halfway along the span and at the mean of the two mid-heights, so mid minus centre points
    // out of the cabin for the sides and the roof alike.
    Vec3 centre(0, (a.yBase + a.yTop) * 0.25f + (b.yBase + b.yTop) * 0.25f, (a.z + b.z) * 0.5f);
    struct Face {
      Vec3 p[4];
      bool isGlass;
    };
    Face faces[3] = {{{al, atl, btl, bl}, span.sideGlass}, {{atl, atr, btr, btl}, span.topGlass}, {{atr, ar, br, btr}, span.sideGlass}};
    for (const Face& f : faces) {
      Vec3 mid = (f.p[0] + f.p[1] + f.p[2] + f.p[3]) * 0.25f;
      Vec3 out = mid - centre;
      std::vector<Vec3> pts(f.p, f.p + 4);
      (f.isGlass ? glass : paint).polygon(pts, out);
      if (!f.isGlass) {
        // The same panel seen from the cockpit, pulled in a little toward the middle.
        std::vector<Vec3> in;
        // The small y term avoids normalizing a zero vector when a corner falls exactly on the
        // centre.
        for (const Vec3& p : pts) in.push_back(p + glm::normalize(centre - p + Vec3(0, 0.001f, 0)) * inset);
        inside.polygon(in, -out);
      }
    }
  }
  return {paint.mesh(), glass.mesh(), inside.mesh()};
}

// ------------------------------------------------------------------ scenery shapes

Mesh cone(float radius, float height, int segments) {
  FlatMesh m;
  segments = std::max(segments, 3);
  Vec3 tip(0, height, 0);
  std::vector<Vec3> base;
  for (int i = 0; i < segments; ++i) {
    float a0 = static_cast<float>(i) / static_cast<float>(segments) * 2 * engine::kPi;
    float a1 = static_cast<float>(i + 1) / static_cast<float>(segments) * 2 * engine::kPi;
    Vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius), p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    Vec3 mid = (p0 + p1) * 0.5f;
    // This hint is perpendicular to the slope: with radius 1 and height 2 it leans about 1 outward
    // and 0.5 up. The lower limit on height avoids a division by zero.
    m.polygon({p0, p1, tip}, {{0, 0}, {1, 0}, {0.5f, 1}}, Vec3(mid.x, radius * radius / std::max(height, 0.01f), mid.z));
    base.push_back(p0);
  }
  m.polygon(base, Vec3(0, -1, 0));
  return m.mesh();
}

Mesh prism(const std::vector<Vec2>& outline, float depth) {
  FlatMesh m;
  if (outline.size() < 3) return m.mesh();
  float hz = depth * 0.5f;
  // The average of the outline points serves as the inside for the side walls, so the outline
  // should be convex; in a deep notch a wall could end up facing the wrong way.
  Vec2 c(0);
  for (const Vec2& p : outline) c += p;
  c /= static_cast<float>(outline.size());
  std::vector<Vec3> front, back;
  for (const Vec2& p : outline) {
    front.push_back(Vec3(p, -hz));
    back.push_back(Vec3(p, hz));
  }
  m.polygon(front, Vec3(0, 0, -1));
  m.polygon(back, Vec3(0, 0, 1));
  for (size_t i = 0; i < outline.size(); ++i) {
    size_t j = (i + 1) % outline.size();
    Vec2 mid = (outline[i] + outline[j]) * 0.5f;
    m.quad(front[i], front[j], back[j], back[i], Vec3(mid - c, 0));
  }
  return m.mesh();
}

Mesh mound(float radius, float height, int rings, int segments) {
  FlatMesh m;
  rings = std::max(rings, 1);
  segments = std::max(segments, 3);
  // Rings from the foot (slightly below the ground) to the top.
  auto point = [&](int r, int s) {
    // v runs from 0 at the foot to 1 at the top while phi covers a quarter turn. The foot sinks by
    // 0.3 and the top not at all; halfway up, the ring has 0.707 of the radius and lies at 0.707
    // of the height minus 0.15.
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * engine::kPi * 0.5f;
    float th = static_cast<float>(s) / static_cast<float>(segments) * 2 * engine::kPi;
    float rr = std::cos(phi) * radius;
    return Vec3(std::cos(th) * rr, std::sin(phi) * height - 0.3f * (1 - v), std::sin(th) * rr);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      Vec3 p0 = point(r, s), p1 = point(r, s + 1), p2 = point(r + 1, s + 1), p3 = point(r + 1, s);
      Vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
      // The gradient of an ellipsoid with these radii, plus an upward bias so that the sunken foot
      // faces do not pull the direction downward.
      Vec3 out(mid.x / (radius * radius), mid.y / (height * height) + 0.2f / height, mid.z / (radius * radius));
      if (r + 1 == rings)
        m.polygon({p0, p1, p2}, out);  // the top ring closes on one point
      else
        m.quad(p0, p1, p2, p3, out);
    }
  return m.mesh();
}

Mesh torus(float radius, float tube, int segments, int sides) {
  FlatMesh m;
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  auto point = [&](int i, int j) {
    float a = static_cast<float>(i) / static_cast<float>(segments) * 2 * engine::kPi;
    float b = static_cast<float>(j) / static_cast<float>(sides) * 2 * engine::kPi;
    Vec3 dir(std::cos(a), std::sin(a), 0);
    // tube is the full thickness, hence the halves: radius 0.18 with tube 0.03 reaches from 0.165
    // to 0.195. The ring lies in the xy plane.
    return dir * (radius + std::cos(b) * tube * 0.5f) + Vec3(0, 0, std::sin(b) * tube * 0.5f);
  };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      Vec3 p0 = point(i, j), p1 = point(i + 1, j), p2 = point(i + 1, j + 1), p3 = point(i, j + 1);
      float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments) * 2 * engine::kPi;
      // Outward is measured from the middle of the tube, not of the ring, because faces on the
      // inner side point toward the ring's axis.
      Vec3 centre(std::cos(a) * radius, std::sin(a) * radius, 0);
      m.quad(p0, p1, p2, p3, (p0 + p1 + p2 + p3) * 0.25f - centre);
    }
  return m.mesh();
}

Mesh uvQuad(float width, float height, const Vec2& uv0, const Vec2& uv1) {
  FlatMesh m;
  float hx = width * 0.5f, hy = height * 0.5f;
  // uv0 belongs to the corner at minus x and minus y and uv1 to the opposite one, so swapping
  // their x values mirrors the picture.
  m.polygon({{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}},
            {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}}, Vec3(0, 0, -1));
  return m.mesh();
}

engine::Mesh beamOnRoad(float x, float z0, float length, float w0, float w1) {
  FlatMesh m;
  // Slightly above y = 0, so the strip does not flicker against a road surface at that height.
  const float y = 0.03f;
  // The width goes from w0 at z0 to w1 at the far end, and v runs from 0 to 1 along the length.
  m.polygon({{x - w0 * 0.5f, y, z0}, {x + w0 * 0.5f, y, z0}, {x + w1 * 0.5f, y, z0 + length}, {x - w1 * 0.5f, y, z0 + length}},
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, engine::Vec3(0, 1, 0));
  return m.mesh();
}

}  // namespace game::content
