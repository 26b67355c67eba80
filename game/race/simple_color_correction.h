#pragma once
// The crash look: a full-screen colour effect on the car camera that drains the colour out of
// the picture as the crashed car slides to a stop.
#include "engine/core/component.h"

namespace engine {
class ColorAdjustEffect;
}

namespace game {

class SimpleColorCorrection : public engine::Component {
 public:
  float saturation = 1;
  // Switches the effect on where the device can run screen effects.
  void StartUsing();
  bool Supported() const { return isSupported; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  bool isSupported = true;
  engine::ColorAdjustEffect* effect = nullptr;
};

}  // namespace game
