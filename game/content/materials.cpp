/*
 * Hands out materials built on first use and kept in function-local statics, so callers of one
 * function share one object and a change made through it shows on every mesh using it. The
 * exception is paint(), which builds a new material per call.
 */
#include "game/content/materials.h"

#include "game/content/textures.h"

namespace game::content::mat {

using engine::Material;
using engine::ShaderKind;
using engine::Vec4;

std::shared_ptr<Material> matte() {
  static auto m = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
  return m;
}

std::shared_ptr<Material> glossy() {
  // The lambda runs once, so the static is fully set up before anyone receives it.
  static auto m = [] {
    auto g = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
    g->glossiness = 0.55f;
    return g;
  }();
  return m;
}

std::shared_ptr<Material> selfLit() {
  static auto m = std::make_shared<Material>(ShaderKind::Unlit, Vec4(1));
  return m;
}

std::shared_ptr<Material> glow() {
  static auto m = [] {
    auto g = std::make_shared<Material>(ShaderKind::Additive, Vec4(1));
    g->mainTexture = tex::radialGlow();
    g->doubleSided = true;
    g->renderOrder = 2;
    return g;
  }();
  return m;
}

std::shared_ptr<Material> beam() {
  static auto m = [] {
    auto g = std::make_shared<Material>(ShaderKind::Additive, Vec4(1));
    g->mainTexture = tex::beam();
    g->doubleSided = true;
    g->renderOrder = 1;
    return g;
  }();
  return m;
}

std::shared_ptr<Material> glass() {
  static auto m = [] {
    auto g = std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(0.1f, 0.14f, 0.19f, 0.78f));
    return g;
  }();
  return m;
}

std::shared_ptr<Material> shadow() {
  static auto m = [] {
    auto g = std::make_shared<Material>(ShaderKind::UnlitTransparent, Vec4(1));
    g->mainTexture = tex::shadowBlob();
    // Lower than the beam's 1 and the glow's 2, which puts the blob before both in the drawing
    // order.
    g->renderOrder = -1;
    return g;
  }();
  return m;
}

std::shared_ptr<Material> paint(const Vec4& color) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, color);
  // The named property repeats the constructor's colour; keep the two equal.
  m->setColor("_Color", color);
  m->glossiness = 0.7f;
  return m;
}

}  // namespace game::content::mat
