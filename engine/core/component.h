#pragma once
// The base of every behaviour attached to a scene object. Override the moments you need:
//   awake        once, when the component first wakes (its object active, or at the end of
//                the template build that created it)
//   onEnable     each time it becomes enabled while its object is active in the hierarchy
//   start        once, before its first frame step
//   update       each frame;  fixedUpdate  each physics step (fixed 0.02 s of game time)
//   lateUpdate   each frame, after every object has moved
//   onDisable / onDestroy, trigger and contact events, onGui (immediate-mode labels)
// A component runs only while it is enabled and its object is active in the hierarchy;
// contact and trigger events still arrive while it is disabled, as game code expects.
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const { return object_->world(); }
  template <class T>
  T* get() const {
    return object_->get<T>();
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && awoken_ && !dead_; }
  // Destroy has been asked for (it happens at the end of the frame).
  bool destroyed() const { return dead_; }

  // Starts a routine and runs it up to its first wait. Refused (returns 0) while the object
  // is inactive.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Expires when the component is freed (see Weak).
  std::shared_ptr<void> lifeToken() const { return life_; }

  // The moments; see the comment at the top. The base versions of the per-frame moments mark
  // themselves unused, so the world stops calling a moment a component does not override
  // (an override should not call the base).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { unused_ |= 1u << 1; }
  virtual void fixedUpdate() { unused_ |= 1u << 0; }
  virtual void lateUpdate() { unused_ |= 1u << 2; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*contact*/) {}
  virtual void onCollisionExit(const Collision& /*contact*/) {}
  virtual void onGui() { unused_ |= 1u << 3; }
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable delivered and not yet followed by onDisable
  bool dead_ = false;
  bool gone_ = false;  // onDestroy delivered
  bool wantsStart_ = false;
  uint8_t unused_ = 0;  // per-frame moments found not overridden, by bit (see World::Phase)
  uint8_t listed_ = 0;  // the moments' lists it is in now, by the same bits
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace engine
