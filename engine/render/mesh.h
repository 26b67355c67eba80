#pragma once
// A triangle mesh built from arrays: positions, normals, tangents, texture coordinates,
// optional vertex colours, and one or more lists of triangles (submeshes, each drawn with its
// own material). Triangles wind clockwise as seen from the side they face, in the game's
// coordinates (x right, y up, z forward). Any change bumps version(); the renderer uploads the
// mesh again the next time it draws it, so content code may rebuild a mesh every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/math/math.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec3& p) const;
  void encapsulate(const Vec3& p);
  static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // The box round this one moved, turned and scaled by `m`.
  Bounds transformed(const Mat4& m) const;
};

// A run of a submesh's triangle list (`first` and `count` in indices) lying within `bounds`.
struct TriangleCluster {
  uint32_t first = 0, count = 0;
  Bounds bounds;
};

class Mesh : public Asset {
 public:
  Mesh() = default;
  // A copy is a new mesh with the same contents (the renderer keeps its own upload of it).
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  // --- the arrays ---
  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<Vec4>& colors() const { return colors_; }
  // Replacing the positions recalculates the bounds.
  void setPositions(std::vector<Vec3> p);
  void setNormals(std::vector<Vec3> n);
  void setTangents(std::vector<Vec4> t);
  void setUvs(std::vector<Vec2> uv);
  // Empty: every vertex is white.
  void setColors(std::vector<Vec4> c);
  size_t vertexCount() const { return positions_.size(); }

  // --- triangles: three vertex indices each ---
  size_t subMeshCount() const { return subMeshes_.size(); }
  void setSubMeshCount(size_t n);
  // A trailing partial triangle is dropped. Triangles naming a vertex past the vertex count
  // are kept (positions may be set afterwards) but skipped when drawn and by the recalculations.
  void setTriangles(std::vector<uint32_t> indices, size_t subMesh = 0);
  const std::vector<uint32_t>& triangles(size_t subMesh = 0) const;
  // All submeshes' triangles, one list.
  std::vector<uint32_t> allTriangles() const;
  size_t triangleCount() const;

  // Empties every array and submesh.
  void clear();

  // Reorders each submesh's triangles by a key of their centre, smallest first. A mesh that
  // is always seen from one place (a cockpit from the driver's seat) sorted nearest first is
  // drawn front to back, so the depth test rejects what lies behind before it is shaded.
  void sortTrianglesBy(const std::function<float(const Vec3& centre)>& key);

  // Regroups each submesh's triangles by the square of a ground grid (`cellSize` across, in x
  // and z) their centre lies in, and keeps each square's run and bounds. The renderer draws
  // only the runs in a camera's view: a large mesh of many small things (a stretch of
  // roadside, a ring of hills) of which most lies outside the view at any time costs only
  // what is in it. Any later change to the triangles or positions drops the grouping.
  void clusterTriangles(float cellSize);
  // The runs of a submesh in list order, covering all its triangles; empty when not grouped.
  const std::vector<TriangleCluster>& clusters(size_t subMesh = 0) const;

  // Smooth normals from the triangles (each vertex the area-weighted average of its faces).
  void recalculateNormals();
  // Tangents from the uvs (x along u, w = handedness); vertices without uvs get (1, 0, 0, 1).
  void recalculateTangents();
  void recalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Call after editing an array in place through the mutable accessors below (and
  // recalculateBounds() if positions moved).
  void markChanged() {
    ++version_;
    clusters_.clear();
  }
  std::vector<Vec3>& mutablePositions() { return positions_; }
  std::vector<Vec3>& mutableNormals() { return normals_; }
  std::vector<Vec2>& mutableUvs() { return uvs_; }
  std::vector<Vec4>& mutableColors() { return colors_; }
  // A sub-mesh's indices in threes (made if missing); a length not a multiple of three drops
  // the last, incomplete triangle when drawn.
  std::vector<uint32_t>& mutableTriangles(size_t subMesh = 0);

  uint64_t version() const { return version_; }
  // Unique among all meshes made in this run (a copy gets a new one).
  uint64_t uid() const { return uid_; }
  // Expires when the mesh is freed; the renderer uses it to drop its GPU copy.
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  static uint64_t nextUid();
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> tangents_;
  std::vector<Vec2> uvs_;
  std::vector<Vec4> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_{1};
  std::vector<std::vector<TriangleCluster>> clusters_;  // per submesh, when grouped
  Bounds bounds_;
  uint64_t version_ = 1;
  uint64_t uid_ = nextUid();
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace engine
