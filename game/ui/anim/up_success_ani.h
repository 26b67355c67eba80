#pragma once
// The float after a bought upgrade: the object shows, glides from currentPos to targetPos in a
// third of a second and hides again.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class UpSuccessAni : public engine::Component {
 public:
  engine::Vec3 currentPos{0};
  engine::Vec3 targetPos{0, 40, 0};

  void Show();

  void update() override;

 private:
  float timer = 0;
};

}  // namespace game
