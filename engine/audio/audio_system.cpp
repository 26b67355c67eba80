/*
 * Runs the end-of-frame audio pass for one world: it chooses the ears, hands their placement to
 * the device, then walks the sources. AudioSource::all() spans every world, so sources of other
 * worlds are skipped. Each stream is refilled before its source is tested for being a finished
 * one-shot.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace engine {

void AudioSystem::endFrame(World& world) {
  // Nobody listens to a world that is not presented: only the finished one-shots go.
  bool device = AudioDevice::hasSound();
  if (!world.presented()) {
    listenerObj_ = nullptr;
    for (AudioSource* s : AudioSource::all()) {
      if (&s->world() != &world || s->destroyed()) continue;
      if (device) s->refillStream();
      if (s->oneShotDone()) world.destroy(&s->object());
    }
    return;
  }
  const Object* ears = nullptr;
  if (AudioListener* l = AudioListener::active(world)) ears = &l->object();
  // The fallback is asked only when no AudioListener is active, and it may return null too.
  if (!ears && fallback_) ears = fallback_(world);
  listenerObj_ = ears;
  Vec3 up(0, 1, 0);
  if (ears) {
    listenerPos_ = ears->position();
    listenerFwd_ = ears->forward();
    up = ears->up();
  } else {
    listenerPos_ = Vec3(0);
    listenerFwd_ = Vec3(0, 0, 1);
  }
  AudioDevice::setListener(listenerPos_, listenerFwd_, up);

  for (AudioSource* s : AudioSource::all()) {
    if (&s->world() != &world || s->destroyed()) continue;
    if (device) s->refillStream();
    if (s->oneShotDone()) {
      world.destroy(&s->object());
      continue;
    }
    if (device) s->applyPlacement(listenerPos_);
  }
}

}  // namespace engine
