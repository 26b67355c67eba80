#pragma once
// A scrolling backdrop: the texture offset follows the game's clock, start + time x speed
// along x. On a mesh it is the offset of the renderer's shared material, so every renderer
// using that material scrolls along; on an image the picture's window slides across its
// texture (which should repeat).
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
struct Sprite;
}

namespace game {

class Parallax : public engine::Component {
 public:
  float speed = 0.5f;
  float start = 0;

  engine::Vec2 Offset() const { return offset; }

  void update() override;

 private:
  engine::Vec2 offset{0};
  std::shared_ptr<const engine::Sprite> base;  // the image's own picture, before any slide
};

}  // namespace game
