#pragma once
// A flipbook: an image steps through its pictures, zouqi seconds each, on real time, so it
// keeps playing while the game is paused.
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Image;
struct Sprite;
}

namespace game {

class FrameAni : public engine::Component {
 public:
  engine::Image* img = nullptr;
  std::vector<std::shared_ptr<const engine::Sprite>> sps;  // at least one
  float zouqi = 0.1f;

  void awake() override;
  void update() override;

 private:
  void showCurrent();
  float timer = 0;
  size_t index = 0;
};

}  // namespace game
