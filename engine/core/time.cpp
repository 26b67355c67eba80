#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

namespace {
const Clock& clock() {
  static const Clock idle;
  World* w = World::current();
  return w ? w->clock() : idle;
}
}  // namespace

float Time::delta() { return clock().delta; }
float Time::fixedDelta() { return clock().fixedDelta; }
float Time::scale() { return clock().scale; }
void Time::setScale(float scale) {
  if (World* w = World::current()) w->clock().scale = scale < 0 ? 0 : scale;
}
float Time::unscaledDelta() { return clock().unscaledDelta; }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
double Time::realtimeSinceStartup() { return clock().realtime; }
uint64_t Time::frameCount() { return clock().frameCount; }

}  // namespace engine
