/*
 * Keeps a renderer's material list and its entry in the world's RenderRegistry, which follows
 * enabling and disabling. Materials stay shared until materials() or material() is called, which
 * swaps in private copies once.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
  if (material) materials_.push_back(std::move(material));
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownCopies_ = false;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_[0] = std::move(material);
  // Clearing the flag makes the next materials() call copy the whole list again, including slots
  // that already held private copies.
  ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  if (!ownCopies_) {
    // Null entries stay in place, so material numbers still match submesh numbers.
    for (auto& m : materials_)
      if (m) m = std::make_shared<Material>(*m);
    ownCopies_ = true;
  }
  return materials_;
}

Material* MeshRenderer::material() {
  auto& list = materials();
  return list.empty() ? nullptr : list[0].get();
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {object().position(), Vec3(0)};
  return mesh->bounds().transformed(object().localToWorld());
}

void MeshRenderer::onEnable() { RenderRegistry::of(world()).add(this); }
void MeshRenderer::onDisable() { RenderRegistry::of(world()).remove(this); }

}  // namespace engine
