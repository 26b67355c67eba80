/*
 * Reads and writes a surface's properties by name. The four reserved names lead to the public
 * fields, so code using the field and code using the name see the same value. Other names go to
 * one map per value type, filled on first write; reads add no entry and fall back to a neutral
 * default.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kGloss = "_Glossiness";
}  // namespace

void Material::setColor(std::string_view name, const Vec4& c) {
  if (name == kColor) color = c;
  else if (name == kEmission) emission = c;
  else colors_.insert_or_assign(std::string(name), c);
}

Vec4 Material::getColor(std::string_view name) const {
  if (name == kColor) return color;
  if (name == kEmission) return emission;
  auto it = colors_.find(name);
  return it == colors_.end() ? Vec4(0) : it->second;
}

void Material::setFloat(std::string_view name, float v) {
  // Only the setter of the matching type knows a reserved name: a float stored as "_Color" lands
  // in floats_ and leaves the colour field alone.
  if (name == kGloss) glossiness = v;
  else floats_.insert_or_assign(std::string(name), v);
}

float Material::getFloat(std::string_view name) const {
  if (name == kGloss) return glossiness;
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
  if (name == kMainTex) mainTexture = std::move(t);
  else textures_.insert_or_assign(std::string(name), std::move(t));
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  if (name == kMainTex) return mainTexture;
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::setTextureOffset(std::string_view name, const Vec2& offset) {
  if (name == kMainTex) {
    textureOffset = offset;
    return;
  }
  // An entry that already exists is kept, so an earlier scale survives. A new one starts at offset
  // 0 and scale 1: setting just the offset (0.5, 0) stores (0.5, 0, 1, 1).
  auto [it, fresh] = texST_.try_emplace(std::string(name), Vec4(0, 0, 1, 1));
  it->second.x = offset.x;
  it->second.y = offset.y;
}

Vec2 Material::getTextureOffset(std::string_view name) const {
  if (name == kMainTex) return textureOffset;
  auto it = texST_.find(name);
  return it == texST_.end() ? Vec2(0) : Vec2(it->second.x, it->second.y);
}

void Material::setTextureScale(std::string_view name, const Vec2& scale) {
  if (name == kMainTex) {
    textureScale = scale;
    return;
  }
  auto [it, fresh] = texST_.try_emplace(std::string(name), Vec4(0, 0, 1, 1));
  it->second.z = scale.x;
  it->second.w = scale.y;
}

Vec2 Material::getTextureScale(std::string_view name) const {
  if (name == kMainTex) return textureScale;
  auto it = texST_.find(name);
  return it == texST_.end() ? Vec2(1) : Vec2(it->second.z, it->second.w);
}

bool Material::hasProperty(std::string_view name) const {
  if (name == kColor || name == kMainTex || name == kEmission || name == kGloss) return true;
  // An offset or scale alone makes a name count as present, and so does a texture set to null,
  // since its key stays in the map.
  return colors_.count(name) || floats_.count(name) || textures_.count(name) || texST_.count(name);
}

}  // namespace engine
