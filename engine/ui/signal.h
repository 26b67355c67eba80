#pragma once
// A list of listeners a widget calls when something happens to it (a button's click, a
// drop-down's new value). Listeners run in the order they were added; a listener added or
// removed while the signal is being raised takes effect from the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint32_t;

  Id addListener(Listener fn) {
    Id id = next_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void removeListener(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) const {
    // A copy, so listeners may change the list (or destroy the widget's scene) while it runs.
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id next_ = 1;
};

}  // namespace engine
