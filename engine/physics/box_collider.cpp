/*
 * Keeps a collider's settings and reports its coming, going and changes to the physics world,
 * which does the Bullet work; until the first enable creates impl_, the setters only store values.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_bodies.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;
// Defined here because unique_ptr needs the complete Impl to delete it.
Collider::~Collider() = default;

BoxCollider::BoxCollider() = default;
BoxCollider::BoxCollider(const Vec3& size, const Vec3& center, bool trigger) : center_(center), size_(size) {
  trigger_ = trigger;
}
BoxCollider::~BoxCollider() = default;

void Collider::onEnable() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  PhysicsWorld::of(world()).add(this);
}
void Collider::onDisable() {
  if (impl_) PhysicsWorld::of(world()).remove(this);
}
void Collider::onDestroy() {
  if (impl_) PhysicsWorld::of(world()).remove(this);
}

void Collider::setTrigger(bool t) {
  // changed() forgets the pairs now touching, so a needless call could fire their enter events
  // again.
  if (trigger_ == t) return;
  trigger_ = t;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->get<Rigidbody>()) return rb;
  return nullptr;
}

void BoxCollider::setCenter(const Vec3& c) {
  center_ = c;
  if (impl_) PhysicsWorld::of(world()).changed(this);
}
void BoxCollider::setSize(const Vec3& s) {
  size_ = s;
  // Only marks the collider; the box is resized at the next step or raycast.
  if (impl_) PhysicsWorld::of(world()).changed(this);
}

}  // namespace engine
