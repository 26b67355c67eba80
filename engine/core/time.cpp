/*
 * Reads fall back to an idle default clock when no world is current; the setters then do nothing,
 * and otherwise raise negative values to 0.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

const Clock& currentClock() {
  static const Clock idle;
  World* w = World::current();
  return w ? w->clock() : idle;
}

void Time::setScale(float scale) {
  if (World* w = World::current()) w->clock().scale = scale < 0 ? 0 : scale;
}

void Time::setPlaybackRate(float rate) {
  if (World* w = World::current()) w->clock().playbackRate = rate < 0 ? 0 : rate;
}

}  // namespace engine
