#pragma once
// The paint of a car template: one body material whose colour the garage sets.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Material;
}

namespace game {

class PlayShare : public engine::Component {
 public:
  std::shared_ptr<engine::Material> bodyMaterial;
  void SetBodyMaterialColor(const engine::Vec4& color);
  engine::Vec4 BodyColor() const;
};

}  // namespace game
