#pragma once
// A texture that slides across a mesh (water, a conveyor, a sign): after everything moved each
// frame, the named texture offset of one of the renderer's own materials grows by the rate.
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ScrollingUVs : public engine::Component {
 public:
  int materialIndex = 0;
  engine::Vec2 uvAnimationRate{1, 0};  // texture offset per second
  std::string textureName = "_MainTex";

  void awake() override;
  void lateUpdate() override;

 private:
  engine::Vec2 uvOffset{0};
  engine::MeshRenderer* renderer = nullptr;
};

}  // namespace game
