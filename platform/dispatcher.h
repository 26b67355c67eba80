#pragma once
// The desktop stand-ins' own clock: work they post to happen later (an answer that takes a
// moment, a message from the host side) runs on the main thread between two frames, as a
// phone's SDK callbacks do. The app adds it to the world's systems once; tests do the same.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.h"

namespace platform {

class Dispatcher : public engine::WorldSystem {
 public:
  static Dispatcher& instance();

  // Runs fn before a later frame, once `afterSeconds` of real time have passed (0: the next).
  void post(std::function<void()> fn, double afterSeconds = 0);
  // Forgets everything posted (tests, between runs).
  void clear();
  size_t pending() const { return items_.size(); }

  // Adds this to the world's systems (a second attach changes nothing).
  void attach(engine::World& world);
  void detach(engine::World& world);

  void beginFrame(engine::World& world) override;

 private:
  struct Item {
    double at;
    uint64_t order;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
  uint64_t next_ = 0;
};

}  // namespace platform
