/*
 * Derives an offset from absolute game time and applies it to the mesh material if there is a
 * renderer, otherwise to the image.
 */
#include "game/ui/anim/parallax.h"

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"

namespace game {

void Parallax::update() {
  offset.x = start + static_cast<float>(engine::Time::time()) * speed;
  if (auto* mr = object().get<engine::MeshRenderer>()) {
    if (auto m = mr->sharedMaterial()) m->textureOffset = offset;
    return;
  }
  auto* img = object().get<engine::Image>();
  if (!img) return;
  // Kept from the first slide on, so each window is measured from the original and offsets don't
  // pile up.
  if (!base) base = img->sprite();
  if (!base || !base->texture) return;
  auto slid = std::make_shared<engine::Sprite>(*base);
  engine::UiRect r = base->pixelRect();
  // The offset is a fraction of the texture: 0.5 on a 256-wide one moves the window 128 pixels.
  r.x += offset.x * static_cast<float>(base->texture->width());
  r.y += offset.y * static_cast<float>(base->texture->height());
  slid->rect = r;
  img->setSprite(std::move(slid));
}

}  // namespace game
