/*
 * Keeps a mesh's vertex arrays and index lists, and derives normals, tangents, bounds and triangle
 * groupings from them. Setters replace a whole array and raise version_. Setting positions or
 * triangles, or sorting, also drops clusters_, whose runs and boxes describe the lists as they
 * were. Normals should be current before tangents are recalculated, and sorting belongs before
 * clustering, because it discards the groups.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine {

bool Bounds::contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Only ever grows the box. A default Bounds is a point at the origin, so to fit a set of points,
// start from a box at the first one or the origin is included too.
void Bounds::encapsulate(const Vec3& p) {
  Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  *this = fromMinMax(lo, hi);
}

Bounds Bounds::transformed(const Mat4& m) const {
  Vec3 c = Vec3(m * Vec4(center, 1));
  // The box of a turned box: each world axis takes the absolute spread of the local axes.
  Vec3 e(0);
  // glm indexes the column first, so m[0][row] is the local x axis's share of this world axis.
  // Extents (1, 0, 1) turned 45 degrees about y give 0.707 + 0.707 = 1.414 along x.
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m[0][row]) * extents.x + std::fabs(m[1][row]) * extents.y + std::fabs(m[2][row]) * extents.z;
  return {c, e};
}

uint64_t Mesh::nextUid() {
  // Atomic, so meshes made on different threads still get different ids.
  static std::atomic<uint64_t> next{1};
  return next++;
}

// uid_, version_ and life_ are left out on purpose of the list: their default initialisers give
// the copy its own id, version 1 and a fresh life token.
Mesh::Mesh(const Mesh& o)
    : Asset(o),
      positions_(o.positions_),
      normals_(o.normals_),
      tangents_(o.tangents_),
      uvs_(o.uvs_),
      colors_(o.colors_),
      subMeshes_(o.subMeshes_),
      clusters_(o.clusters_),
      bounds_(o.bounds_) {}

// Unlike the copy constructor, this keeps the target's uid_ and life_; the raised version marks
// the new contents.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  Asset::operator=(o);
  positions_ = o.positions_;
  normals_ = o.normals_;
  tangents_ = o.tangents_;
  uvs_ = o.uvs_;
  colors_ = o.colors_;
  subMeshes_ = o.subMeshes_;
  clusters_ = o.clusters_;
  bounds_ = o.bounds_;
  ++version_;
  return *this;
}

void Mesh::setPositions(std::vector<Vec3> p) {
  positions_ = std::move(p);
  recalculateBounds();
  clusters_.clear();
  ++version_;
}
void Mesh::setNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  ++version_;
}
void Mesh::setTangents(std::vector<Vec4> t) {
  tangents_ = std::move(t);
  ++version_;
}
void Mesh::setUvs(std::vector<Vec2> uv) {
  uvs_ = std::move(uv);
  ++version_;
}
void Mesh::setColors(std::vector<Vec4> c) {
  colors_ = std::move(c);
  ++version_;
}

void Mesh::setSubMeshCount(size_t n) {
  // At least one submesh remains even for 0; shrinking discards the lists past the new count.
  subMeshes_.resize(std::max<size_t>(n, 1));
  clusters_.clear();
  ++version_;
}

void Mesh::setTriangles(std::vector<uint32_t> idx, size_t subMesh) {
  if (subMesh >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  // Integer division rounds down to whole triangles: 7 indices become 7 / 3 * 3 = 6.
  idx.resize(idx.size() / 3 * 3);
  subMeshes_[subMesh] = std::move(idx);
  clusters_.clear();
  ++version_;
}

// The version is not raised here, so call markChanged() after editing. The reference dangles once
// the submesh list is resized, for example by asking for a higher submesh.
std::vector<uint32_t>& Mesh::mutableTriangles(size_t subMesh) {
  if (subMesh >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  clusters_.clear();
  return subMeshes_[subMesh];
}

const std::vector<uint32_t>& Mesh::triangles(size_t subMesh) const {
  static const std::vector<uint32_t> none;
  return subMesh < subMeshes_.size() ? subMeshes_[subMesh] : none;
}

std::vector<uint32_t> Mesh::allTriangles() const {
  std::vector<uint32_t> out;
  for (auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

size_t Mesh::triangleCount() const {
  size_t n = 0;
  for (auto& s : subMeshes_) n += s.size() / 3;
  return n;
}

void Mesh::clear() {
  positions_.clear();
  normals_.clear();
  tangents_.clear();
  uvs_.clear();
  colors_.clear();
  subMeshes_.assign(1, {});
  clusters_.clear();
  bounds_ = {};
  ++version_;
}

void Mesh::sortTrianglesBy(const std::function<float(const Vec3&)>& key) {
  const size_t count = positions_.size();
  for (auto& s : subMeshes_) {
    const size_t n = s.size() / 3;
    std::vector<std::pair<float, size_t>> order(n);
    for (size_t t = 0; t < n; ++t) {
      const uint32_t* i = &s[t * 3];
      float k = std::numeric_limits<float>::max();  // triangles naming missing vertices go last
      if (i[0] < count && i[1] < count && i[2] < count) k = key((positions_[i[0]] + positions_[i[1]] + positions_[i[2]]) / 3.0f);
      order[t] = {k, t};
    }
    // Stable, so triangles with equal keys keep their relative order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> sorted;
    sorted.reserve(s.size());
    for (const auto& [k, t] : order) sorted.insert(sorted.end(), {s[t * 3], s[t * 3 + 1], s[t * 3 + 2]});
    s = std::move(sorted);
  }
  clusters_.clear();
  ++version_;
}

void Mesh::clusterTriangles(float cellSize) {
  clusters_.assign(subMeshes_.size(), {});
  // Written as a negation so that NaN is caught along with zero and negatives; such a size just
  // removes the grouping.
  if (!(cellSize > 0)) {
    clusters_.clear();
    return;
  }
  const size_t count = positions_.size();
  // Triangles naming missing vertices go last, in a run of their own (they are never drawn).
  constexpr int64_t kMissing = std::numeric_limits<int64_t>::max();
  for (size_t sub = 0; sub < subMeshes_.size(); ++sub) {
    auto& s = subMeshes_[sub];
    const size_t n = s.size() / 3;
    std::vector<std::pair<int64_t, size_t>> order(n);
    for (size_t t = 0; t < n; ++t) {
      const uint32_t* i = &s[t * 3];
      int64_t key = kMissing;
      if (i[0] < count && i[1] < count && i[2] < count) {
        Vec3 c = (positions_[i[0]] + positions_[i[1]] + positions_[i[2]]) / 3.0f;
        // Row by row along z, then across x: neighbouring squares stay neighbours in the list,
        // so the renderer can draw the squares in view in few runs.
        auto cell = [&](float v) { return static_cast<int64_t>(std::floor(v / cellSize)) + (int64_t{1} << 20); };
        // The row sits above bit 24 and the column below it; the 2^20 added to both keeps cells
        // down to -2^20 from going negative. With cellSize 10, a centre at x 25, z -5 has column 2
        // and row -1, stored as 1048578 and 1048575.
        key = cell(c.z) << 24 | cell(c.x);
      }
      order[t] = {key, t};
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> sorted;
    sorted.reserve(s.size());
    auto& runs = clusters_[sub];
    for (size_t k = 0; k < n; ++k) {
      const auto& [key, t] = order[k];
      // Equal keys are adjacent after sorting, so a changed key starts a run. Keys A, A, B give
      // runs with first 0, count 6 and first 6, count 3.
      if (k == 0 || key != order[k - 1].first) runs.push_back({static_cast<uint32_t>(sorted.size()), 0, {}});
      TriangleCluster& run = runs.back();
      const uint32_t* i = &s[t * 3];
      for (int v = 0; v < 3; ++v) {
        if (key != kMissing) {
          const Vec3& p = positions_[i[v]];
          // The run's first vertex replaces the default box, which would otherwise pull in the
          // origin. count stays 0 for that whole triangle, hence the test on v too.
          run.bounds = run.count == 0 && v == 0 ? Bounds{p, Vec3(0)} : run.bounds;
          run.bounds.encapsulate(p);
        }
        sorted.push_back(i[v]);
      }
      if (key == kMissing) run.bounds = bounds_;
      run.count += 3;
    }
    s = std::move(sorted);
  }
  ++version_;
}

const std::vector<TriangleCluster>& Mesh::clusters(size_t subMesh) const {
  static const std::vector<TriangleCluster> none;
  return subMesh < clusters_.size() ? clusters_[subMesh] : none;
}

void Mesh::recalculateNormals() {
  const size_t count = positions_.size();
  std::vector<Vec3> n(count, Vec3(0));
  for (auto& s : subMeshes_)
    for (size_t t = 0; t + 2 < s.size(); t += 3) {
      if (s[t] >= count || s[t + 1] >= count || s[t + 2] >= count) continue;
      const Vec3& a = positions_[s[t]];
      const Vec3& b = positions_[s[t + 1]];
      const Vec3& c = positions_[s[t + 2]];
      // Clockwise from the front in these coordinates: (b - a) x (c - a) points out.
      Vec3 face = glm::cross(b - a, c - a);  // length = twice the area: area weighting
      n[s[t]] += face;
      n[s[t + 1]] += face;
      n[s[t + 2]] += face;
    }
  for (auto& v : n) {
    // Vertices no triangle uses, or whose faces cancel out, have no direction to normalise and get
    // straight up.
    float len = glm::length(v);
    v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
  }
  normals_ = std::move(n);
  ++version_;
}

void Mesh::recalculateTangents() {
  const size_t count = positions_.size();
  std::vector<Vec3> tan(count, Vec3(0)), bit(count, Vec3(0));
  if (uvs_.size() == count) {
    for (auto& s : subMeshes_)
      for (size_t t = 0; t + 2 < s.size(); t += 3) {
        uint32_t i0 = s[t], i1 = s[t + 1], i2 = s[t + 2];
        if (i0 >= count || i1 >= count || i2 >= count) continue;
        Vec3 e1 = positions_[i1] - positions_[i0], e2 = positions_[i2] - positions_[i0];
        Vec2 d1 = uvs_[i1] - uvs_[i0], d2 = uvs_[i2] - uvs_[i0];
        // Twice the signed area of the triangle in uv space. Near zero, the uvs define no
        // direction, and dividing by it would blow up.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-12f) continue;
        float r = 1.0f / det;
        Vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        Vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t i : {i0, i1, i2}) {
          tan[i] += sdir;
          bit[i] += tdir;
        }
      }
  }
  std::vector<Vec4> out(count, Vec4(1, 0, 0, 1));
  for (size_t i = 0; i < count; ++i) {
    Vec3 nrm = i < normals_.size() ? normals_[i] : Vec3(0, 1, 0);
    // Removes the part along the normal, leaving the tangent in the surface plane; this assumes
    // unit normals.
    Vec3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);
    float len = glm::length(t);
    if (len < 1e-12f) continue;
    t /= len;
    // Mirrored uvs make the accumulated v direction oppose cross(normal, tangent), which w records
    // as -1.
    float w = glm::dot(glm::cross(nrm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    out[i] = Vec4(t, w);
  }
  tangents_ = std::move(out);
  ++version_;
}

void Mesh::recalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions_[0], hi = positions_[0];
  for (auto& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

}  // namespace engine
