#pragma once
// The rating request the game-over screen shows after a few good runs: "rate now" opens the
// store's rating page and never asks again; "not now" only closes it.
#include "engine/core/component.h"
#include "engine/ui/selectable.h"

namespace game {

class RatePanel : public engine::Component {
 public:
  engine::Button* btnRate = nullptr;
  engine::Button* btnCanel = nullptr;

  void awake() override;
};

}  // namespace game
