/*
 * Builds meshes from formulas and joins them. The shapes compute vertices with normals and uvs,
 * hand index triples to a Poly together with the direction they should face, and get back a
 * finished Mesh with tangents; box and wheel do this through bevelBox and cylinder. MeshBuilder
 * bakes a transform and a colour into copies of a part's vertices and renumbers its indices to
 * follow those it already holds. The index arithmetic in the shapes relies on the order in which
 * vertices were pushed, so a loop that emits vertices and the loop that indexes them must change
 * together.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
  // glm::scale multiplies on the right, so a vertex is scaled before it is turned and moved: with
  // scale 2 and position (5, 0, 0), the point (1, 0, 0) lands at x = 7, not 12.
  return glm::scale(m, scale);
}

namespace {

// Collects polygons, each with the normal it should face; the winding is made to match, so
// no shape below has to get its vertex order right by hand.
struct Poly {
  // Parallel arrays: index i in `p`, `n` and `uv` is one vertex, and `tri` holds indices into
  // them, three per triangle. Adding through vertex() keeps their lengths equal. Equal positions
  // are not merged, which lets faces that meet at an edge keep their own normals.
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> tri;

  uint32_t vertex(const Vec3& pos, const Vec3& normal, const Vec2& texcoord) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // A triangle facing `outward` (clockwise seen from that side).
  void triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
    // A negative dot product means this order faces away from `outward`, so b and c swap. A
    // triangle without area gives zero and keeps its order.
    Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, outward) < 0)
      tri.insert(tri.end(), {a, c, b});
    else
      tri.insert(tri.end(), {a, b, c});
  }
  // A flat convex polygon with one normal.
  void polygon(const std::vector<Vec3>& pts, const std::vector<Vec2>& uvs, const Vec3& normal) {
    uint32_t first = static_cast<uint32_t>(p.size());
    for (size_t i = 0; i < pts.size(); ++i) vertex(pts[i], normal, i < uvs.size() ? uvs[i] : Vec2(0));
    // A fan from the first point, which is why the polygon must be convex: four points give (0, 1,
    // 2) and (0, 2, 3). Writing i + 1 < size rather than i < size - 1 keeps an empty list from
    // wrapping around.
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) triangle(first, first + i, first + i + 1, normal);
  }
  Mesh mesh() const {
    Mesh m;
    m.setPositions(p);
    m.setNormals(n);
    m.setUvs(uv);
    m.setTriangles(tri);
    m.recalculateTangents();
    return m;
  }
};

Vec3 axisVec(int axis, float v) {
  Vec3 r(0);
  r[axis] = v;
  return r;
}

}  // namespace

namespace shapes {

Mesh box(const Vec3& size) { return bevelBox(size, 0); }

Mesh bevelBox(const Vec3& size, float bevel) {
  Vec3 half = glm::abs(size) * 0.5f;
  // The factor 0.999 keeps a sliver of each flat face when the bevel is too large, so `h` stays
  // above zero for a box with volume. For size (2, 2, 2) and bevel 0.25, `half` is 1 and `h` is
  // 0.75; a bevel of 5 is cut to 0.999.
  float b = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}) * 0.999f);
  Vec3 h = half - Vec3(b);  // the flat faces' half extents
  Poly poly;
  static const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Vec2> uvs(kUv, kUv + 4);
  // Six faces.
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      int u = (a + 1) % 3, v = (a + 2) % 3;
      Vec3 c = axisVec(a, s * half[a]);
      std::vector<Vec3> q = {c + axisVec(u, -h[u]) + axisVec(v, -h[v]), c + axisVec(u, h[u]) + axisVec(v, -h[v]),
                             c + axisVec(u, h[u]) + axisVec(v, h[v]), c + axisVec(u, -h[u]) + axisVec(v, h[v])};
      poly.polygon(q, uvs, axisVec(a, s));
    }
  // Without a bevel the six faces already meet at the edges, and the strips and corners would have
  // no area.
  if (b <= 0) return poly.mesh();
  // Twelve edge strips.
  for (int a = 0; a < 3; ++a)
    for (int c = a + 1; c < 3; ++c) {
      // The axis the edge runs along: the three axis numbers add up to 3, so for a = 0 and c = 2
      // it is 1.
      int k = 3 - a - c;
      for (float sa : {-1.0f, 1.0f})
        for (float sc : {-1.0f, 1.0f}) {
          // `onA` lies on the border of the face across axis a and `onC` on that of the face
          // across axis c. Both reuse the faces' own extents, so the strip closes the gap between
          // them exactly.
          Vec3 onA = axisVec(a, sa * half[a]) + axisVec(c, sc * h[c]);
          Vec3 onC = axisVec(a, sa * h[a]) + axisVec(c, sc * half[c]);
          std::vector<Vec3> q = {onA + axisVec(k, -h[k]), onA + axisVec(k, h[k]), onC + axisVec(k, h[k]),
                                 onC + axisVec(k, -h[k])};
          poly.polygon(q, uvs, glm::normalize(axisVec(a, sa) + axisVec(c, sc)));
        }
    }
  // Eight corners.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        // One point on each of the three faces that meet here, the same points where the three
        // neighbouring edge strips end.
        std::vector<Vec3> t = {{sx * half.x, sy * h.y, sz * h.z}, {sx * h.x, sy * half.y, sz * h.z},
                               {sx * h.x, sy * h.y, sz * half.z}};
        poly.polygon(t, {{0, 0}, {1, 0}, {0.5f, 1}}, glm::normalize(Vec3(sx, sy, sz)));
      }
  return poly.mesh();
}

Mesh cylinder(float radius, float height, int segments, bool caps) {
  segments = std::max(segments, 3);
  const float hy = height * 0.5f;
  Poly poly;
  // The side: one column of vertices per segment edge, smooth normals.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float ang = t * 2.0f * kPi;
    Vec3 n(std::cos(ang), 0, std::sin(ang));
    // Each column pushes its bottom vertex and then its top one. The last column repeats the first
    // one's position but with u = 1 instead of 0; sharing them would squeeze the whole texture
    // backwards into the last segment.
    poly.vertex(n * radius + Vec3(0, -hy, 0), n, {t, 0});
    poly.vertex(n * radius + Vec3(0, hy, 0), n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = static_cast<uint32_t>(i * 2);
    // The average of the two columns' normals points out through the middle of the flat segment,
    // which gives triangle() its outward side.
    Vec3 mid = glm::normalize(poly.n[a] + poly.n[a + 2]);
    poly.triangle(a, a + 1, a + 2, mid);
    poly.triangle(a + 1, a + 3, a + 2, mid);
  }
  if (caps)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 normal(0, s, 0);
      // The caps get vertices of their own, since the side's rim vertices carry sideways normals.
      // Here the rim needs no repeated column: the modulo below joins the last segment to the
      // first vertex.
      uint32_t centre = poly.vertex(Vec3(0, s * hy, 0), normal, {0.5f, 0.5f});
      uint32_t first = static_cast<uint32_t>(poly.p.size());
      for (int i = 0; i < segments; ++i) {
        float ang = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
        Vec2 c(std::cos(ang), std::sin(ang));
        poly.vertex(Vec3(c.x * radius, s * hy, c.y * radius), normal, c * 0.5f + 0.5f);
      }
      for (int i = 0; i < segments; ++i)
        poly.triangle(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments),
                      normal);
    }
  return poly.mesh();
}

Mesh wheel(float radius, float width, int segments) {
  Mesh c = cylinder(radius, width, segments, true);
  MeshBuilder b;
  // Turn the y axis onto x: a quarter turn about z.
  b.add(c, trs(Vec3(0), angleAxis(-90.0f, Vec3(0, 0, 1))));
  Mesh m = b.mesh();
  m.recalculateTangents();  // a shape has tangents, as every other shape does
  return m;
}

Mesh plane(float width, float depth, int cellsX, int cellsZ, const Vec2& uvTiles) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  Poly poly;
  const Vec3 up(0, 1, 0);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(cellsX), v = static_cast<float>(z) / static_cast<float>(cellsZ);
      poly.vertex(Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth), up, Vec2(u, v) * uvTiles);
    }
  // Vertices were pushed row by row, cellsX + 1 to a row: with cellsX = 2, at(1, 1) is 4.
  auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      poly.triangle(at(x, z), at(x, z + 1), at(x + 1, z + 1), up);
      poly.triangle(at(x, z), at(x + 1, z + 1), at(x + 1, z), up);
    }
  return poly.mesh();
}

Mesh quad(float width, float height) {
  Poly poly;
  float hx = width * 0.5f, hy = height * 0.5f;
  poly.polygon({{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Vec3(0, 0, -1));
  return poly.mesh();
}

Mesh sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  Poly poly;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * kPi;  // from the bottom pole up
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float th = u * 2.0f * kPi;
      Vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      poly.vertex(n * radius, n, {u, v});
    }
  }
  auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      // The tiny offset keeps normalize from dividing by zero when the radius is 0.
      Vec3 mid = glm::normalize(poly.p[a] + poly.p[b] + poly.p[c] + poly.p[d] + Vec3(1e-6f));
      // At each pole a whole row of vertices shares one position, differing only in u. In the
      // bottom ring a and b coincide, in the top ring c and d do, so the triangle that would have
      // no area is left out there.
      if (r > 0) poly.triangle(a, b, c, mid);
      if (r + 1 < rings) poly.triangle(a, c, d, mid);
    }
  return poly.mesh();
}

Mesh ring(float innerRadius, float outerRadius, int segments, float startDeg, float endDeg) {
  segments = std::max(segments, 1);
  Poly poly;
  const Vec3 normal(0, 0, -1);
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float ang = (startDeg + (endDeg - startDeg) * t) * kDeg2Rad;
    Vec3 d(std::cos(ang), std::sin(ang), 0);
    poly.vertex(d * innerRadius, normal, {t, 0});
    poly.vertex(d * outerRadius, normal, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Inner and outer vertices alternate, so a and a + 1 are one spoke and a + 2 and a + 3 the
    // next.
    uint32_t a = static_cast<uint32_t>(i * 2);
    poly.triangle(a, a + 1, a + 3, normal);
    poly.triangle(a, a + 3, a + 2, normal);
  }
  return poly.mesh();
}

Mesh dialTicks(float radius, float length, float width, int count, float startDeg, float endDeg) {
  Poly poly;
  const Vec3 normal(0, 0, -1);
  count = std::max(count, 1);
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 puts a tick on both ends: five ticks from 0 to 180 stand at 0, 45, 90,
    // 135 and 180 degrees. A single tick would divide zero by zero, so it goes to startDeg.
    float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
    float ang = (startDeg + (endDeg - startDeg) * t) * kDeg2Rad;
    Vec3 d(std::cos(ang), std::sin(ang), 0), side(-d.y, d.x, 0);
    Vec3 outer = d * radius, inner = d * (radius - length);
    float hw = width * 0.5f;
    poly.polygon({inner - side * hw, outer - side * hw, outer + side * hw, inner + side * hw},
                 {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, normal);
  }
  return poly.mesh();
}

}  // namespace shapes

MeshBuilder& MeshBuilder::add(const Mesh& part, const Mat4& transform, const Vec4& color, size_t subMesh) {
  // Taken before any vertex is pushed: the part's index 0 becomes `base`, so after a part of 24
  // vertices the next one starts at 24.
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  const size_t n = part.vertexCount();
  // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2, 1, 1),
  // a normal along (1, 1, 0) becomes (0.5, 1, 0) and is normalised below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the faces inside out; swapping each triangle's order keeps
  // them facing out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  // An attribute counts only if it has one entry per vertex; otherwise up, a zero uv or the plain
  // tint stands in, so the merged arrays stay equally long.
  const bool hasN = part.normals().size() == n, hasUv = part.uvs().size() == n, hasC = part.colors().size() == n;
  for (size_t i = 0; i < n; ++i) {
    positions_.push_back(Vec3(transform * Vec4(part.positions()[i], 1)));
    Vec3 nn = hasN ? normalMatrix * part.normals()[i] : Vec3(0, 1, 0);
    float len = glm::length(nn);
    normals_.push_back(len > 0 ? nn / len : Vec3(0, 1, 0));
    uvs_.push_back(hasUv ? part.uvs()[i] : Vec2(0));
    colors_.push_back(hasC ? part.colors()[i] * color : color);
  }
  // Skipped submesh numbers become empty submeshes. All of the part's own submeshes go into this
  // single one.
  if (subMesh >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  auto& out = subMeshes_[subMesh];
  for (size_t s = 0; s < part.subMeshCount(); ++s) {
    const auto& tris = part.triangles(s);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      if (mirrored)
        out.insert(out.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
      else
        out.insert(out.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
    }
  }
  return *this;
}

Mesh MeshBuilder::mesh() const {
  Mesh m;
  m.setPositions(positions_);
  m.setNormals(normals_);
  m.setUvs(uvs_);
  m.setColors(colors_);
  // The count is set before the triangles, which are then assigned by submesh number. The builder
  // is left unchanged, so more parts can follow.
  m.setSubMeshCount(subMeshes_.size());
  for (size_t s = 0; s < subMeshes_.size(); ++s) m.setTriangles(subMeshes_[s], s);
  // No tangents: no shader reads them, and they were a quarter of a merged mesh's memory.
  return m;
}

}  // namespace engine
