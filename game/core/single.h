#pragma once
// Generic single-instance bases.
//  Single<T>: a plain class created on first access (thread-safe double-checked creation).
//  SingleMono<T>: a component whose static Instance is the last one created.
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/component.h"

namespace game {

template <class T>
class Single {
 public:
  static T* Instance() {
    T* p = m_instance.load(std::memory_order_acquire);
    if (p) return p;
    std::lock_guard<std::mutex> guard(m_lock);
    p = m_instance.load(std::memory_order_relaxed);
    if (!p) {
      // An exception from T's constructor leaves the lock (guard) and propagates.
      static std::unique_ptr<T> owner;
      owner = std::make_unique<T>();
      p = owner.get();
      m_instance.store(p, std::memory_order_release);
    }
    return p;
  }

 protected:
  Single() = default;

 private:
  static inline std::atomic<T*> m_instance{nullptr};
  static inline std::mutex m_lock;
};

template <class T>
class SingleMono : public engine::Component {
 public:
  static T* Instance() { return instance_; }
  void awake() override { instance_ = static_cast<T*>(this); }
  void onDestroy() override {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace game
