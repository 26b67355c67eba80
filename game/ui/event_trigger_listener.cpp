/*
 * Looks for an existing listener before adding one, so repeated calls for an object share the same
 * slots.
 */
#include "game/ui/event_trigger_listener.h"

namespace game {

EventTriggerListener* EventTriggerListener::Get(engine::Object* go) {
  if (!go) return nullptr;
  if (auto* l = go->get<EventTriggerListener>()) return l;
  return go->add<EventTriggerListener>();
}

}  // namespace game
