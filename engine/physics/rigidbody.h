#pragma once
// A rigid body on the object: dynamic (moved by the physics step) or kinematic (moved by game
// code, pushing dynamic bodies out of its way). Its shape is the solid box colliders on its
// object and children. Game code may also move a dynamic body's object directly; the body
// then follows that placement on the next step, keeping its velocity.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

namespace constraints {
inline constexpr uint32_t FreezePositionX = 1u << 1;
inline constexpr uint32_t FreezePositionY = 1u << 2;
inline constexpr uint32_t FreezePositionZ = 1u << 3;
inline constexpr uint32_t FreezeRotationX = 1u << 4;
inline constexpr uint32_t FreezeRotationY = 1u << 5;
inline constexpr uint32_t FreezeRotationZ = 1u << 6;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace constraints

class Rigidbody : public Component {
 public:
  Rigidbody();
  float mass() const { return mass_; }
  void setMass(float m);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  bool useGravity() const { return gravity_; }
  void setUseGravity(bool g);
  uint32_t constraints() const { return constraints_; }
  void setConstraints(uint32_t c);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& degPerSecond);
  void addForce(const Vec3& force);
  // Kinematic bodies: the placement to reach by the next step (velocity is derived from it).
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The physics world's handle for this body (opaque to game code).
  struct Impl;
  Impl* impl() const { return impl_.get(); }
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool gravity_ = true;
  uint32_t constraints_ = 0;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec3 pendingVelocity_{0};
  Vec3 pendingAngular_{0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
