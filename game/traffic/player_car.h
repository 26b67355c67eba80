#pragma once
// The player's car as the traffic sees it: where it is and how fast it goes, nothing of how it
// drives. The race's driving model is one; the police car chases the one it is given, or else
// the car of the run under way (TrafficScene).
#include "engine/math/math.h"

namespace game {

class PlayerCar {
 public:
  // The car's position in the world.
  virtual engine::Vec3 CarPosition() const = 0;
  // Its speed on the speedometer, km/h.
  virtual float CarSpeedKmh() const = 0;

 protected:
  ~PlayerCar() = default;
};

}  // namespace game
