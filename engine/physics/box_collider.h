#pragma once
// Box colliders: solid boxes that bodies bump into, or triggers that only report who enters
// and leaves. A collider with no rigid body on its object or a parent is static scenery
// (moving its object by hand still moves it).
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool t);
  // The rigid body this collider moves with: on its object or the nearest parent.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_.get(); }
  ~Collider() override;

 protected:
  friend class PhysicsWorld;
  bool trigger_ = false;
  std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider();
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0), bool trigger = false);
  ~BoxCollider() override;
  const Vec3& center() const { return center_; }
  const Vec3& size() const { return size_; }
  void setCenter(const Vec3& c);
  void setSize(const Vec3& s);

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

}  // namespace engine
