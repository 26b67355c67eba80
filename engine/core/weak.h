#pragma once
// A reference to an object or component that may be destroyed with its scene: get() is null
// once it is gone. Lists that outlive a scene (settings registers, screen instances) hold these.
#include <memory>

namespace engine {

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) life_ = p->lifeToken();
  }
  T* get() const { return life_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
