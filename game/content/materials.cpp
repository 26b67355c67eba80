/*
 * Makes the materials of the procedural art and keeps all but the car paint in the shared art
 * cache under a name. Callers of a cached one share a single object, so changing it changes
 * everything drawn with it.
 */
#include "game/content/materials.h"

#include "game/content/textures.h"
#include "game/core/art_cache.h"

namespace game::content::mat {

using engine::Material;
using engine::ShaderKind;
using engine::Vec4;

namespace {
// The "mat/" prefix keeps these names apart from the cache's other entries. Each recipe needs its
// own name, or it would be handed another recipe's material.
template <class Make>
std::shared_ptr<Material> kept(const char* name, Make&& make) {
  return ArtCache::shared().get<Material>(std::string("mat/") + name, std::forward<Make>(make));
}
}  // namespace

std::shared_ptr<Material> matte() {
  return kept("matte", [] { return std::make_shared<Material>(ShaderKind::Lit, Vec4(1)); });
}

std::shared_ptr<Material> glossy() {
  return kept("glossy", [] {
    auto g = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
    g->glossiness = 0.55f;
    return g;
  });
}

std::shared_ptr<Material> selfLit() {
  return kept("self-lit", [] { return std::make_shared<Material>(ShaderKind::Unlit, Vec4(1)); });
}

std::shared_ptr<Material> glow() {
  return kept("glow", [] {
    auto g = std::make_shared<Material>(ShaderKind::Additive, Vec4(1));
    g->mainTexture = tex::radialGlow();
    g->doubleSided = true;
    g->renderOrder = 2;
    return g;
  });
}

std::shared_ptr<Material> beam() {
  return kept("beam", [] {
    auto g = std::make_shared<Material>(ShaderKind::Additive, Vec4(1));
    g->mainTexture = tex::beam();
    g->doubleSided = true;
    g->renderOrder = 1;
    return g;
  });
}

std::shared_ptr<Material> glass() {
  return kept("glass", [] {
    // Alpha 0.78 lets about a fifth of what lies behind show through.
    return std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(0.1f, 0.14f, 0.19f, 0.78f));
  });
}

std::shared_ptr<Material> shadow() {
  return kept("shadow", [] {
    auto g = std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(1));
    g->mainTexture = tex::shadowBlob();
    g->renderOrder = -1;
    return g;
  });
}

// Bypasses the cache, so recolouring the result leaves other cars alone.
std::shared_ptr<Material> paint(const Vec4& color) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, color);
  m->setColor("_Color", color);
  m->glossiness = 0.7f;
  return m;
}

}  // namespace game::content::mat
