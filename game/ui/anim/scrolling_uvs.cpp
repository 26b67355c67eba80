/*
 * Adds up a texture offset in lateUpdate and writes it to one material of the renderer found in
 * awake.
 */
#include "game/ui/anim/scrolling_uvs.h"

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void ScrollingUVs::awake() { renderer = object().get<engine::MeshRenderer>(); }

void ScrollingUVs::lateUpdate() {
  uvOffset += uvAnimationRate * engine::Time::delta();
  if (!renderer) return;
  const auto& mats = renderer->materials();
  // An index out of range or an empty slot skips the write, though uvOffset has already advanced.
  if (materialIndex < 0 || materialIndex >= static_cast<int>(mats.size()) || !mats[static_cast<size_t>(materialIndex)]) return;
  mats[static_cast<size_t>(materialIndex)]->setTextureOffset(textureName, uvOffset);
}

}  // namespace game
