#pragma once
// On a map a police car patrols: the car waits, dark and silent, behind the start line, and
// joins the chase when the run starts, its player set, siren and beacons on (at the run's first
// physics step, so that it chases from the same step in a replay of the run).
#include "engine/core/component.h"

namespace game {
class PoliceCar;
}

namespace game::content {

class PoliceDispatch : public engine::Component {
 public:
  PoliceCar* police = nullptr;

  // Whether the police car has been sent after the player.
  bool Sent() const { return sent; }
  void fixedUpdate() override;

 private:
  bool sent = false;
};

}  // namespace game::content
