#pragma once
// The audio system takes part in every frame (add it with World::addSystem): at the end of
// the frame it places the listener (none in a world that is not presented), moves positioned
// sources to their objects, refills the queues of streamed clips and removes the one-shot emitters of playClipAtPoint that have
// finished.
//
// The listener is the first active AudioListener; failing that, the object the fallback hook
// names (the app points it at the first active camera); failing that, the world origin
// looking down the road.
#include <functional>

#include "engine/core/world.h"

namespace engine {

class AudioSystem : public WorldSystem {
 public:
  using ListenerFallback = std::function<Object*(World&)>;

  void endFrame(World& world) override;
  const char* phaseName() const override { return "audio"; }

  void setListenerFallback(ListenerFallback f) { fallback_ = std::move(f); }

  // Where the listener was placed at the last frame's end.
  const Vec3& listenerPosition() const { return listenerPos_; }
  const Vec3& listenerForward() const { return listenerFwd_; }
  // The object it was taken from (null at the origin); valid during that frame only.
  const Object* listenerObject() const { return listenerObj_; }

 private:
  ListenerFallback fallback_;
  Vec3 listenerPos_{0.0f};
  Vec3 listenerFwd_{0, 0, 1};
  const Object* listenerObj_ = nullptr;
};

}  // namespace engine
