/*
 * Holds a body's settings as plain fields and tells PhysicsWorld when one changes, once awake()
 * has made impl_. Velocity lives in two places: the Bullet body while it exists, and the pending
 * fields, which answer the getters while the body is absent or out of the world. Angular velocity
 * is in degrees per second for callers and in radians inside.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_bodies.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::awake() {
  if (!impl_) impl_ = std::make_unique<Impl>();
}
void Rigidbody::onEnable() { PhysicsWorld::of(world()).add(this); }
void Rigidbody::onDisable() { PhysicsWorld::of(world()).remove(this); }
void Rigidbody::onDestroy() { PhysicsWorld::of(world()).remove(this); }

void Rigidbody::setMass(float m) {
  mass_ = m;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void Rigidbody::setKinematic(bool k) {
  if (kinematic_ == k) return;
  // The live velocity has to be saved before kinematic_ flips: from then on velocity() answers
  // with impl_->observed for a body in the world.
  if (impl_ && impl_->body && !kinematic_) pendingVelocity_ = fromBt(impl_->body->getLinearVelocity());
  kinematic_ = k;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void Rigidbody::setUseGravity(bool g) {
  gravity_ = g;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void Rigidbody::setConstraints(uint32_t c) {
  constraints_ = c;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void Rigidbody::setDrag(float d) {
  drag_ = d;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}

Vec3 Rigidbody::velocity() const {
  if (impl_ && impl_->body && impl_->inWorld) {
    if (kinematic_) return impl_->observed;
    return fromBt(impl_->body->getLinearVelocity());
  }
  return pendingVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  pendingVelocity_ = v;
  // Bullet's linear factor scales each axis: an axis with factor 0 gets no speed, while
  // pendingVelocity_ keeps the full vector.
  if (impl_ && impl_->body && !kinematic_) impl_->body->setLinearVelocity(toBt(v) * impl_->body->getLinearFactor());
}

Vec3 Rigidbody::angularVelocity() const {
  if (impl_ && impl_->body && impl_->inWorld) return fromBt(impl_->body->getAngularVelocity()) * kRad2Deg;
  return pendingAngular_ * kRad2Deg;
}

void Rigidbody::setAngularVelocity(const Vec3& degPerSecond) {
  pendingAngular_ = degPerSecond * kDeg2Rad;
  if (impl_ && impl_->body && !kinematic_)
    impl_->body->setAngularVelocity(toBt(pendingAngular_) * impl_->body->getAngularFactor());
}

void Rigidbody::addForce(const Vec3& force) {
  // A force is not kept for later: with no body, or a kinematic one, it is dropped.
  if (impl_ && impl_->body && !kinematic_) impl_->body->applyCentralForce(toBt(force));
}

void Rigidbody::movePosition(const Vec3& p) { object().setPosition(p); }
void Rigidbody::moveRotation(const Quat& q) { object().setRotation(q); }

}  // namespace engine
