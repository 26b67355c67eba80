/*
 * Keeps shared art under string names, making it on demand and dropping it by scene age. A request
 * through find stamps the entry with the scene counter, which sceneStarted advances and then
 * compares when it sweeps the map. One mutex guards both the map and the counter.
 */
#include "game/core/art_cache.h"

#include <cstdio>
#include <cstring>

namespace game {

ArtCache& ArtCache::shared() {
  static ArtCache cache;
  return cache;
}

std::shared_ptr<const void> ArtCache::find(const std::string& name, const std::type_info& type, bool whileShown,
                                           const std::function<std::shared_ptr<const void>()>& make) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = entries_.find(name);
    if (it != entries_.end()) {
      Entry& e = it->second;
      if (*e.type != type) throw std::logic_error("art \"" + name + "\" asked for as another kind");
      std::shared_ptr<const void> alive = e.kept ? e.kept : e.shown.lock();
      if (alive) {
        e.lastScene = scene_;
        return alive;
      }
    }
  }
  // Made without the lock held: art is often made of other cached art.
  std::shared_ptr<const void> made = make();
  // The lock was free during make, so the entry is looked up afresh; had make thrown, nothing
  // would be stored.
  std::lock_guard<std::mutex> guard(lock_);
  Entry& e = entries_[name];
  if (e.type && *e.type != type) throw std::logic_error("art \"" + name + "\" asked for as another kind");
  // Made meanwhile on another thread: that one is handed out, so there is only ever one.
  if (std::shared_ptr<const void> first = e.kept ? e.kept : e.shown.lock()) {
    e.lastScene = scene_;
    return first;
  }
  e.type = &type;
  e.kept = whileShown ? nullptr : made;
  e.shown = made;
  e.lastScene = scene_;
  return made;
}

void ArtCache::sceneStarted() {
  std::lock_guard<std::mutex> guard(lock_);
  ++scene_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Art last asked for in scene 3 stays when 4 and 5 start (3 + 2 >= 5) and may go at 6.
    const bool asked = it->second.lastScene + 2 >= scene_;
    // Kept art is excluded because its own strong pointer stops shown from expiring, so it would
    // never leave.
    const bool shown = !it->second.kept && !it->second.shown.expired();
    if (asked || shown)
      ++it;
    else
      it = entries_.erase(it);
  }
}

void ArtCache::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
}

bool ArtCache::holds(const std::string& name) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = entries_.find(name);
  return it != entries_.end() && (it->second.kept || !it->second.shown.expired());
}

std::string ArtCache::name(std::string_view kind, std::initializer_list<float> figures) {
  std::string out(kind);
  for (float f : figures) {
    uint32_t bits = 0;
    // Exact bits keep nearly equal figures apart; 1.0f adds "/3f800000", which with its terminator
    // fills hex.
    std::memcpy(&bits, &f, sizeof bits);
    char hex[10];
    std::snprintf(hex, sizeof hex, "/%08x", bits);
    out += hex;
  }
  return out;
}

}  // namespace game
