#pragma once
// Draws a mesh with its materials (material i for submesh i; the last material for any
// submesh beyond them) at its object's placement. Shown only while enabled on an active object.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  std::shared_ptr<Mesh> mesh;

  // The materials as shared with other renderers; changing one changes them all.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copies of its materials, made on first use, so that changing them
  // touches no other renderer (paint on one car, a texture scroll on one sign).
  const std::vector<std::shared_ptr<Material>>& materials();
  Material* material();

  // The world-space box around the mesh as placed now.
  Bounds worldBounds() const;

  // Called by the renderer once a frame, before it decides whether to draw this renderer: a
  // component whose mesh shows its own state (sparks, trails) builds the mesh here, only when
  // something draws it, and never in a run with no window. Whoever sets it clears it before
  // going away.
  std::function<void()> beforeDraw;
  uint64_t beforeDrawFrame = 0;  // the renderer's frame it was last called for

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownCopies_ = false;
  size_t slot_ = 0;
  bool registered_ = false;
};

}  // namespace engine
