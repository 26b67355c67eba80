#pragma once
// What a contact or trigger callback is told about the other side.
#include <string>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;   // the other collider
  Object* object = nullptr;       // its object (the rigid body's object when it has one)
  Rigidbody* rigidbody = nullptr; // the other rigid body, if any
  Vec3 relativeVelocity{0};       // other's velocity minus ours, m/s
  Vec3 point{0};                  // a contact point in world space
  const std::string& tag() const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;
  float distance = 0;
  Vec3 point{0};
  Vec3 normal{0};
};

// Layer masks: bit n selects layer n.
inline constexpr unsigned kAllLayers = 0xffffffffu;

}  // namespace engine
