/*
 * Turns a component on or off and passes its routine calls to the world, with the component as
 * their owner.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || dead_) return;
  enabled_ = enabled;
  // Before waking, only the flag changes; no enable or disable is delivered.
  if (!awoken_) return;
  if (enabled && object_->activeInHierarchy())
    world().deliverEnable(this);
  else if (!enabled)
    world().deliverDisable(this);
}

RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutines(this); }

}  // namespace engine
