#pragma once
// Internal to the physics folder: the Bullet objects behind Rigidbody and Collider.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Object;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Collision groups: who may pair with whom is decided in the broadphase.
namespace group {
inline constexpr int Static = 1;          // solid, no rigid body
inline constexpr int Dynamic = 2;         // dynamic body
inline constexpr int Kinematic = 4;       // kinematic body
inline constexpr int StaticTrigger = 8;   // trigger, no rigid body
inline constexpr int AttachedTrigger = 16;// trigger moving with a rigid body
inline constexpr int maskOf(int g) {
  switch (g) {
    case Static: return Dynamic | AttachedTrigger;
    case StaticTrigger: return Dynamic | Kinematic | AttachedTrigger;
    case Kinematic: return StaticTrigger | Dynamic | AttachedTrigger;
    default: return Static | Dynamic | Kinematic | StaticTrigger | AttachedTrigger;
  }
}
}  // namespace group

// Reads a kinematic body's placement straight from its object each step (times `shapeOffset`,
// where the body's one box sits in its object's frame). A car keeps its heading for seconds on
// end: the turned offset is kept for the rotation it was worked out for, and only the position
// is added again (the same sums as the whole product).
struct ObjectMotionState : btMotionState {
  Object* object = nullptr;
  btTransform shapeOffset = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override;
  void setWorldTransform(const btTransform&) override {}
  void setShapeOffset(const btTransform& offset) {
    shapeOffset = offset;
    turnedKnown = false;
  }

 private:
  mutable bool turnedKnown = false;
  mutable Quat turnedFor{1, 0, 0, 0};
  mutable btMatrix3x3 turnedBasis;   // the rotation's basis times the offset's
  mutable btVector3 turnedOrigin;    // the offset's origin, turned by the rotation
};

}  // namespace engine

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

struct Rigidbody::Impl {
  uint64_t serial = 0;
  bool registered = false;
  // A body of one box is that box, placed at `motion.shapeOffset` in the object's frame (most
  // bodies: a car is one box); one of several boxes is their compound, at the object's origin.
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
  ObjectMotionState motion;
  bool inWorld = false;
  std::vector<Collider*> parts;  // the solid colliders making up the shape, by child index
  uint32_t syncedVersion = ~0u;
  Vec3 lastPos{0};
  Vec3 observed{0};
  bool hasLast = false;
  // A kinematic body's turn over a step while its orientation stays `turnBasis` (see the
  // physics world's kinematic step): Bullet's figure, kept while the heading holds.
  bool turnKnown = false;
  btMatrix3x3 turnBasis;
  btVector3 turnVelocity{0, 0, 0};
  btScalar turnStep = 0;
};

struct Collider::Impl {
  uint64_t serial = 0;
  bool registered = false;
  Rigidbody* owner = nullptr;  // the body whose compound holds this collider, if any
  Rigidbody* body = nullptr;   // the body it moves with (owner, or the body a trigger rides on)
  std::unique_ptr<btBoxShape> box;      // standalone shape
  std::unique_ptr<btBoxShape> partBox;  // its shape inside its body's compound
  std::unique_ptr<btCollisionObject> object;  // standalone collision object
  int group = 0;
  bool inWorld = false;
  uint32_t syncedVersion = ~0u;
  Vec3 syncedScale{0};
  // The collider as a box (null for any other kind), looked up once: placed every step.
  BoxCollider* asBox = nullptr;
  bool kindKnown = false;
  // The last placement's rotation and scaled centre, and the basis and turned centre they
  // gave: a trigger carried along without turning keeps both (the same figures, without
  // working the quaternion's matrix out again).
  bool placedBefore = false;
  Quat placedRotation{1, 0, 0, 0};
  Vec3 placedCenter{0};
  btMatrix3x3 placedBasis;
  btVector3 placedOffset;
};

}  // namespace engine
