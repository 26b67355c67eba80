#pragma once
// A flash: an image whose alpha follows a curve over one second each time it is shown. The
// garages' pointer highlight. It keeps writing the curve's value after its second is up, so the
// curve's last key is the alpha the image keeps.
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace engine {
class Image;
}

namespace game {

class IMGAni : public engine::Component {
 public:
  engine::Image* img = nullptr;
  engine::AnimationCurve alphaAc;

  void ShowAni();
  // Only clears the flag; the image stays as it is.
  void HideAni() { showing = false; }
  bool Showing() const { return showing; }

  void update() override;

 private:
  float timer = 0;
  float aniTime = 1;
  bool showing = false;
  engine::Vec4 ctemp{1, 1, 1, 1};
};

}  // namespace game
