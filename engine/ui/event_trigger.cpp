/*
 * Keeps a flat list of event type and callback pairs; the handler overrides all go through fire(),
 * which runs the callbacks of the matching type.
 */
#include "engine/ui/event_trigger.h"

#include <algorithm>

namespace engine {

EventTrigger* EventTrigger::get(Object& object) {
  if (auto* t = object.get<EventTrigger>()) return t;
  return object.add<EventTrigger>();
}

void EventTrigger::add(EventType type, Callback callback) { entries_.emplace_back(type, std::move(callback)); }

void EventTrigger::remove(EventType type) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == type; }), entries_.end());
}

bool EventTrigger::has(EventType type) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == type; });
}

void EventTrigger::fire(EventType type, const PointerEvent& e) {
  // A copy: a callback may add entries or remove this trigger.
  auto copy = entries_;
  // Empty callbacks are skipped, because calling an empty std::function throws.
  for (auto& [t, cb] : copy)
    if (t == type && cb) cb(e);
}

}  // namespace engine
