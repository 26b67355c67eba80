#pragma once
// The GPU's copies of the meshes the renderer has drawn: one interleaved vertex buffer and one
// index list a mesh, with where each submesh (and each of its triangle clusters) lies in it,
// uploaded again when a mesh's version changes. A copy whose mesh was freed goes at the next
// sweep. Internal to the renderer; its GL context must be current.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t uid = 0, version = 0;
  std::weak_ptr<void> life;
  int uploads = 0;
  bool shortIndices = false;
  struct Run {
    uint32_t first = 0, count = 0;  // in the uploaded index list
  };
  struct Cluster {
    Run run;
    Bounds bounds;
  };
  struct Range {
    uint32_t first = 0, count = 0;
    std::vector<Cluster> clusters;  // the mesh's triangle clusters (Mesh::clusterTriangles), if any
  };
  std::vector<Range> subMeshes;
};

class GpuMeshCache {
 public:
  // Uploads are counted into stats.meshUploads.
  explicit GpuMeshCache(Renderer::Stats& stats) : stats_(stats) {}
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The mesh's copy, uploaded first when the mesh changed.
  const GpuMesh* meshFor(const Mesh& m);
  // Frees the copies whose meshes are gone.
  void sweep();

 private:
  static void release(GpuMesh& m);

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  // Arrays kept from upload to upload: a mesh rebuilt every frame allocates nothing here.
  std::vector<float> uploadVertices_;
  std::vector<uint32_t> uploadIndices_;
  std::vector<uint16_t> uploadShorts_;
  Renderer::Stats& stats_;
};

}  // namespace engine
