/*
 * Recolours a car through its material's _Color property; without a material, setting does nothing
 * and reading gives white.
 */
#include "game/race/play_share.h"

#include "engine/render/material.h"

namespace game {

void PlayShare::SetBodyMaterialColor(const engine::Vec4& color) {
  if (bodyMaterial) bodyMaterial->setColor("_Color", color);
}

engine::Vec4 PlayShare::BodyColor() const { return bodyMaterial ? bodyMaterial->getColor("_Color") : engine::Vec4(1); }

}  // namespace game
