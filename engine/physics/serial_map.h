#pragma once
// Internal to the physics folder: the registered colliders or bodies by serial, in a vector
// kept sorted by serial (registration order). The physics step walks every entry each step to
// find what game code moved; a flat array is walked without a tree's pointer chasing, and
// serials only grow, so registering appends.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SerialMap {
 public:
  using Entry = std::pair<uint64_t, T*>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  void insert(uint64_t serial, T* value) {
    if (entries_.empty() || entries_.back().first < serial) {
      entries_.emplace_back(serial, value);
      return;
    }
    auto it = lowerBound(serial);
    if (it != entries_.end() && it->first == serial)
      it->second = value;
    else
      entries_.insert(it, Entry{serial, value});
  }
  void erase(uint64_t serial) {
    auto it = lowerBound(serial);
    if (it != entries_.end() && it->first == serial) entries_.erase(it);
  }
  iterator find(uint64_t serial) {
    auto it = lowerBound(serial);
    return it != entries_.end() && it->first == serial ? it : entries_.end();
  }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  iterator lowerBound(uint64_t serial) {
    return std::lower_bound(entries_.begin(), entries_.end(), serial,
                            [](const Entry& e, uint64_t s) { return e.first < s; });
  }
  std::vector<Entry> entries_;
};

}  // namespace engine
