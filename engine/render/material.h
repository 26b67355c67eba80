#pragma once
// How a surface looks: a shader kind, a colour, a main texture with offset and scale, and
// further named properties. The common names map onto the fields:
//   "_Color"          colour            "_MainTex"  main texture, its offset and scale
//   "_EmissionColor"  emission (added, unaffected by light and shade)
//   "_Glossiness"     0..1 shininess of the lit shader's highlight (0: none)
// Other names are kept and read back, so game code may store what it likes on a material.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/math/math.h"

namespace engine {

class Texture;

enum class ShaderKind {
  Lit,               // directional lights, ambient light and fog
  Unlit,             // colour and texture only, fogged
  UnlitTransparent,  // as Unlit, alpha blended over what is behind, no depth writes
  Additive,          // added onto what is behind (flames, light glows), no depth writes
};

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(ShaderKind kind, const Vec4& color = Vec4(1)) : shader(kind), color(color) {}

  ShaderKind shader = ShaderKind::Lit;
  Vec4 color{1};
  std::shared_ptr<Texture> mainTexture;
  Vec2 textureOffset{0};
  Vec2 textureScale{1};
  Vec4 emission{0};
  float glossiness = 0;
  // Drawn from both sides (planes seen from below, the mirror's quad from either side).
  bool doubleSided = false;
  // Among transparent and additive surfaces, higher values draw later (on top). Among opaque
  // ones too, before the nearest-first order: a far backdrop round the camera (whose centre is
  // near it) draws after everything that may hide it.
  int renderOrder = 0;

  // --- named properties ---
  void setColor(std::string_view name, const Vec4& c);
  Vec4 getColor(std::string_view name) const;  // (0, 0, 0, 0) when unset
  void setFloat(std::string_view name, float v);
  float getFloat(std::string_view name) const;  // 0 when unset
  void setTexture(std::string_view name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  void setTextureOffset(std::string_view name, const Vec2& offset);
  Vec2 getTextureOffset(std::string_view name) const;
  void setTextureScale(std::string_view name, const Vec2& scale);
  Vec2 getTextureScale(std::string_view name) const;
  bool hasProperty(std::string_view name) const;

 private:
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Vec4, std::less<>> texST_;  // offset xy, scale zw
};

}  // namespace engine
