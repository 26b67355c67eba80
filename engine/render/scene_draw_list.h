#pragma once
// What one camera draws of the scene: every renderer on a layer the camera sees and inside its
// view (and of a mesh grouped in clusters, only the clusters in view), one item a submesh with
// the shader variant its material takes, sorted for drawing: opaque surfaces front to back,
// blended ones back to front. Internal to the renderer.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gpu_mesh_cache.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class CameraPass;
class MeshRenderer;
class SurfaceProgramCache;
class World;
struct Frustum;
struct RenderSettings;
struct SurfaceProgram;

struct DrawItem {
  const MeshRenderer* renderer;
  const Material* material;
  const GpuMesh* mesh;
  uint32_t subMesh;
  float depth;
  SurfaceProgram* program;
  // Of a clustered submesh, the runs in view (in the list's runsInView); none: all of it.
  uint32_t firstRun = 0, runCount = 0;
};

class SceneDrawList {
 public:
  // Meshes are uploaded as they are first seen; renderers outside the view are counted into
  // stats.culled.
  SceneDrawList(GpuMeshCache& meshes, SurfaceProgramCache& programs, Renderer::Stats& stats)
      : meshes_(meshes), programs_(programs), stats_(stats) {}

  // The lists for a camera. `frame` is the renderer's frame: a renderer's beforeDraw runs once
  // in it, whatever the number of cameras.
  void collect(const Camera& cam, World& world, const Mat4& view, const Frustum& frustum, const RenderSettings& rs,
               const CameraPass& pass, uint64_t frame);

  const std::vector<DrawItem>& opaque() const { return opaque_; }
  const std::vector<DrawItem>& blended() const { return blended_; }
  const std::vector<GpuMesh::Run>& runsInView() const { return runsInView_; }

 private:
  // The runs of a clustered submesh in the camera's view, into runsInView (neighbouring runs
  // joined into one draw); false when none is.
  bool clustersInView(const GpuMesh& g, uint32_t subMesh, const Mat4& model, const Frustum& frustum, DrawItem& item);

  GpuMeshCache& meshes_;
  SurfaceProgramCache& programs_;
  Renderer::Stats& stats_;
  Material defaultMaterial_;  // for a submesh with no material
  std::vector<DrawItem> opaque_, blended_;
  std::vector<GpuMesh::Run> runsInView_;
};

}  // namespace engine
