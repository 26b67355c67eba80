#pragma once
// A pulse between two colours: up over zq seconds, down over zq seconds, round again.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Image;
}

namespace game {

class ColorAAni : public engine::Component {
 public:
  engine::Vec4 min{1, 1, 1, 0.3f};
  engine::Vec4 tomax{1, 1, 1, 1};
  float zq = 0.5f;  // half period, seconds
  engine::Image* img = nullptr;

  // true shows the object (pulsing); false hides it and leaves the image white.
  void StartShow(bool show);

  void update() override;

 private:
  bool add = true;
  float timer = 0;
};

}  // namespace game
