/*
 * Builds one camera's draw lists from the world's renderers. collect() filters each renderer by
 * mesh, layer and view, then turns the surviving submeshes into items, with clustersInView()
 * narrowing those split into clusters. Both lists are sorted at the end. Items refer to their
 * cluster runs by index into runsInView_, so neither its growth nor the sorting disturbs them.
 * Each collect() clears all three lists, so one camera's must be drawn before the next is
 * collected.
 */
#include "engine/render/scene_draw_list.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/camera_pass.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/surface_programs.h"

namespace engine {

void SceneDrawList::collect(const Camera& cam, World& world, const Mat4& view, const Frustum& frustum,
                            const RenderSettings& rs, const CameraPass& pass, uint64_t frame) {
  opaque_.clear();
  blended_.clear();
  runsInView_.clear();
  for (MeshRenderer* r : RenderRegistry::of(world).renderers()) {
    // Runs ahead of the mesh, layer and view tests, so even a renderer this camera then skips gets
    // its call.
    if (r->beforeDraw && r->beforeDrawFrame != frame) {
      r->beforeDrawFrame = frame;
      r->beforeDraw();
    }
    if (!r->mesh || r->mesh->vertexCount() == 0) continue;
    int layer = r->object().layer();
    // Shifting by a layer outside 0 to 31 would be undefined, so such a layer shows only to a
    // camera with every mask bit set.
    bool inMask = layer >= 0 && layer < 32 ? ((cam.cullingMask >> layer) & 1u) != 0 : cam.cullingMask == 0xffffffffu;
    if (!inMask) continue;
    Bounds b = r->worldBounds();
    // The sphere encloses the whole box: extents (3, 4, 0) give radius 5.
    if (!frustum.seesSphere(b.center, glm::length(b.extents))) {
      ++stats_.culled;
      continue;
    }
    const GpuMesh* g = meshes_.meshFor(*r->mesh);
    // Depth grows away from the camera. With centre depth 10, radius 5 and fogStart 20, the
    // farthest point is at 15, so the variant is chosen as in clear air.
    float depth = (view * Vec4(b.center, 1)).z;
    // Linear fog is none nearer than its start: the cockpit, seen from inside it, is all there.
    const bool inClearAir = pass.fogMode() == 1 && rs.fogEnd > rs.fogStart && depth + glm::length(b.extents) < rs.fogStart;
    const auto& mats = r->sharedMaterials();
    for (uint32_t s = 0; s < g->subMeshes.size(); ++s) {
      if (g->subMeshes[s].count == 0) continue;
      // Submeshes beyond the material list reuse its last entry: with two materials, submesh 4
      // takes index 1.
      const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)].get();
      if (!m) m = &defaultMaterial_;
      SurfaceProgram* program = programs_.get(pass.variantFor(*m, inClearAir));
      if (!program) continue;
      DrawItem item{r, m, g, s, depth, program};
      // An item with no runs must be dropped here, since the drawer reads runCount 0 as the whole
      // submesh.
      if (!g->subMeshes[s].clusters.empty() && !clustersInView(*g, s, r->object().localToWorld(), frustum, item))
        continue;
      if (m->shader == ShaderKind::Lit || m->shader == ShaderKind::Unlit)
        opaque_.push_back(item);
      else
        blended_.push_back(item);
    }
  }
  // Opaque surfaces front to back, whatever their shader: hidden pixels then fail the depth
  // test before they are shaded, which in software is most of a frame's cost. Blended ones
  // back to front so nearer glass and glow cover farther.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    // renderOrder outranks depth; at equal depth the variant key keeps items of one program
    // together.
    if (a.material->renderOrder != b.material->renderOrder) return a.material->renderOrder < b.material->renderOrder;
    return a.depth != b.depth ? a.depth < b.depth : a.program->variant.key() < b.program->variant.key();
  });
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material->renderOrder != b.material->renderOrder ? a.material->renderOrder < b.material->renderOrder
                                                              : a.depth > b.depth;
  });
}

bool SceneDrawList::clustersInView(const GpuMesh& g, uint32_t subMesh, const Mat4& model, const Frustum& frustum,
                                   DrawItem& item) {
  item.firstRun = static_cast<uint32_t>(runsInView_.size());
  for (const GpuMesh::Cluster& c : g.subMeshes[subMesh].clusters) {
    if (c.run.count == 0) continue;
    const Bounds b = c.bounds.transformed(model);
    if (!frustum.seesSphere(b.center, glm::length(b.extents))) continue;
    // Runs {0, 300} and {300, 60} become {0, 360}. The size check stops this item from extending a
    // run that belongs to the previous one.
    if (runsInView_.size() > item.firstRun && runsInView_.back().first + runsInView_.back().count == c.run.first)
      runsInView_.back().count += c.run.count;
    else
      runsInView_.push_back(c.run);
  }
  item.runCount = static_cast<uint32_t>(runsInView_.size()) - item.firstRun;
  return item.runCount > 0;
}

}  // namespace engine
