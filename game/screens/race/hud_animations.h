#pragma once
// The two small animations of the read-outs:
//   ScoreAni   a floating overtake score: it rises along a curve for a second, then hides.
//   UIMoveAni  the strip shown while the car is in an add-time zone: its pieces climb and wrap.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/ui/text.h"

namespace game {

class ScoreAni : public engine::Component {
 public:
  engine::Text* txt = nullptr;
  // Rise profile: elapsed fraction 0..1 to a fraction of posY.
  engine::AnimationCurve positionAc;
  // Opacity of the text by elapsed fraction (none: the text stays opaque).
  engine::AnimationCurve alphaAc;
  float posY = 20;  // full rise, in the pop-up's local units

  bool Showing() const { return showing; }
  // Starts a pop-up reading "X" followed by str (a running one starts again from the bottom).
  void SetText(const std::string& str);
  void ShowAni();
  void HideAni();

  void update() override;

 private:
  float timer = 0;
  float aniTime = 1;
  bool showing = false;
  engine::Vec3 temp{0};
};

class UIMoveAni : public engine::Component {
 public:
  std::vector<engine::Object*> BGs;  // the pieces of the strip

  void onEnable() override;
  void update() override;
  void onDisable() override;
};

}  // namespace game
