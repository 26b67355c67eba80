#pragma once
// A one-second fade of an image from one colour to another, then a callback: the map page's
// fade before the loading cover shows. Show does not enable the component again, so the fade
// completes once per object life; a second Show only activates the object.
#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Image;
}

namespace game {

class ColorAni : public engine::Component {
 public:
  engine::Image* img = nullptr;
  engine::Vec4 c{0, 0, 0, 0};  // start colour
  engine::Vec4 b{0, 0, 0, 1};  // end colour
  std::function<void()> action;

  void Show(std::function<void()> onDone);

  void update() override;

 private:
  float timer = 0;
};

}  // namespace game
