#pragma once
// A coin burst that hides its own object one second after it is shown.
#include "engine/core/component.h"

namespace game {

class CoinPartic : public engine::Component {
 public:
  void onEnable() override { timer = 0; }
  void update() override;

 private:
  float timer = 0;
};

}  // namespace game
