#pragma once
// Procedural shapes for content code, so that cars, roads and scenery can be built from code.
// Every shape is centred on the origin, has normals, uvs and tangents, and winds its
// triangles clockwise seen from outside. Merge shapes into one mesh with MeshBuilder:
//
//   MeshBuilder car;
//   car.add(shapes::bevelBox({1.8f, 0.6f, 4.2f}, 0.12f), trs({0, 0.5f, 0}), red);
//   car.add(shapes::wheel(0.34f, 0.25f), trs({0.8f, 0.34f, 1.3f}), black);
//   auto mesh = car.build();
#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

// Translation, rotation and scale as one matrix (scale first, then rotation, then translation).
Mat4 trs(const Vec3& position, const Quat& rotation = kIdentity, const Vec3& scale = Vec3(1));

namespace shapes {

Mesh box(const Vec3& size);
// A box whose edges and corners are cut off at 45 degrees by `bevel` (clamped to fit).
Mesh bevelBox(const Vec3& size, float bevel);
// Upright along y, from -height/2 to height/2; caps closed unless told otherwise.
Mesh cylinder(float radius, float height, int segments = 24, bool caps = true);
// A cylinder whose axle is the x axis (cars' wheels turn about their x axis).
Mesh wheel(float radius, float width, int segments = 24);
// Flat on the ground (x by z), facing up, split into cells; uvs run 0..uvTiles across it.
Mesh plane(float width, float depth, int cellsX = 1, int cellsZ = 1, const Vec2& uvTiles = Vec2(1));
// Upright in x and y, facing -z: seen from a camera looking along +z.
Mesh quad(float width, float height);
Mesh sphere(float radius, int rings = 12, int segments = 24);
// A flat ring (an arc when the angles span less than 360) in x and y, facing -z. Angles in
// degrees, 0 along +x, counter-clockwise as the viewer sees it.
Mesh ring(float innerRadius, float outerRadius, int segments = 48, float startDeg = 0, float endDeg = 360);
// A dial's tick marks: `count` thin quads on an arc from startDeg to endDeg, pointing at the
// centre, from `radius` inward by `length`, facing -z.
Mesh dialTicks(float radius, float length, float width, int count, float startDeg, float endDeg);

}  // namespace shapes

// Merges parts into one mesh: each part placed by a transform and tinted with a colour
// (multiplied into the part's own vertex colours), optionally into its own submesh.
class MeshBuilder {
 public:
  MeshBuilder& add(const Mesh& part, const Mat4& transform = Mat4(1), const Vec4& color = Vec4(1),
                   size_t subMesh = 0);
  size_t vertexCount() const { return positions_.size(); }
  // The merged mesh, with bounds (without tangents: recalculateTangents adds them).
  Mesh mesh() const;
  std::shared_ptr<Mesh> build() const { return std::make_shared<Mesh>(mesh()); }

 private:
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> uvs_;
  std::vector<Vec4> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_{1};
};

}  // namespace engine
