#pragma once
// A map's lock bars opening: the upper bar grows to 33.3 units in half a second. Plays once per
// object life (nothing enables the component again).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class RectTransform;
}

namespace game {

class MapUnLockAni : public engine::Component {
 public:
  static constexpr float kOpenHeight = 33.3f;
  engine::RectTransform* UpRectTransform = nullptr;
  engine::RectTransform* DownRectTransform = nullptr;
  bool show = false;

  void Show() { show = true; }

  void update() override;

 private:
  float timer = 0;
  engine::Vec2 tempUp{0};
  engine::Vec2 tempDown{0};
};

}  // namespace game
