#pragma once
// The enabled renderers, lights and cameras of one world. Components enter when they become
// enabled on an active object and leave when disabled, so the renderer walks only what is
// shown: hidden objects and inactive cameras cost nothing each frame. The world keeps its
// registry as one of its own systems (it has no part in the frame) and frees it with itself.
#include <cstddef>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class MeshRenderer;
class Light;
class Camera;

class RenderRegistry : public WorldSystem {
 public:
  explicit RenderRegistry(World&) {}
  static RenderRegistry& of(World& world);

  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Used by the components themselves.
  void add(MeshRenderer* r);
  void remove(MeshRenderer* r);
  void add(Light* l);
  void remove(Light* l);
  void add(Camera* c);
  void remove(Camera* c);

 private:
  template <class T>
  static void addTo(std::vector<T*>& list, T* item);
  template <class T>
  static void removeFrom(std::vector<T*>& list, T* item);
  static void removeOrdered(std::vector<Light*>& list, Light* item);

  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
};

}  // namespace engine
