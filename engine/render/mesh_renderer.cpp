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
  ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  if (!ownCopies_) {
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
  const Bounds& b = mesh->bounds();
  const Mat4& m = object().localToWorld();
  Vec3 c = Vec3(m * Vec4(b.center, 1));
  // The box of a turned box: each world axis takes the absolute spread of the local axes.
  Vec3 e(0);
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m[0][row]) * b.extents.x + std::fabs(m[1][row]) * b.extents.y +
             std::fabs(m[2][row]) * b.extents.z;
  return {c, e};
}

void MeshRenderer::onEnable() { RenderRegistry::of(world()).add(this); }
void MeshRenderer::onDisable() { RenderRegistry::of(world()).remove(this); }

}  // namespace engine
