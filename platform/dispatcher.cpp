#include "platform/dispatcher.h"

#include <algorithm>

#include "engine/core/time.h"

namespace platform {

Dispatcher& Dispatcher::instance() {
  static Dispatcher d;
  return d;
}

void Dispatcher::post(std::function<void()> fn, double afterSeconds) {
  if (!fn) return;
  items_.push_back({engine::Time::unscaledTime() + std::max(0.0, afterSeconds), next_++, std::move(fn)});
}

void Dispatcher::clear() { items_.clear(); }

void Dispatcher::attach(engine::World& world) { world.addSystem(this); }  // added at most once
void Dispatcher::detach(engine::World& world) { world.removeSystem(this); }

void Dispatcher::beginFrame(engine::World& world) {
  const double now = world.clock().unscaledTime;
  // What is due now, in the order it was posted; work posted while these run waits for a
  // later frame.
  std::vector<Item> due;
  auto split = std::stable_partition(items_.begin(), items_.end(), [&](const Item& i) { return i.at > now + 1e-9; });
  std::move(split, items_.end(), std::back_inserter(due));
  items_.erase(split, items_.end());
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (auto& item : due) item.fn();
}

}  // namespace platform
