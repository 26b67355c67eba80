#pragma once
// A traffic car: it drives in its lane, with the player or against, at its own speed; sport
// cars look ahead and change lanes. The player car reads its speed when the two touch.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

enum class AIType { NORMAL = 0, SPORT = 1, LONG = 2 };
enum class Dir { ZHENG = 0, FAN = 1 };
enum class Way { One = 0, Two = 1, Three = 2, Foure = 3 };

class CarAI : public engine::Component {
 public:
  float speed = 0;  // forward speed, m/s
  AIType aiType = AIType::NORMAL;
  Dir dir = Dir::ZHENG;
  Way way = Way::One;

  // Puts the car on the road in a lane at a spawn point, ready to drive.
  void BeforeGetObject(Way lane, const engine::Vec3& pos, const engine::Quat& rot);
};

}  // namespace game
