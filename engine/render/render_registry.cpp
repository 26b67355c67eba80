#include "engine/render/render_registry.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Swap-and-pop removal: each component remembers its slot, so entering and leaving are O(1).
template <class T>
void RenderRegistry::addTo(std::vector<T*>& list, T* item) {
  if (item->registered_) return;
  item->slot_ = list.size();
  item->registered_ = true;
  list.push_back(item);
}
template <class T>
void RenderRegistry::removeFrom(std::vector<T*>& list, T* item) {
  if (!item->registered_) return;
  size_t i = item->slot_;
  if (i < list.size() && list[i] == item) {
    list[i] = list.back();
    list[i]->slot_ = i;
    list.pop_back();
  }
  item->registered_ = false;
}
// Lights keep their order: the first enabled lights are the ones lit surfaces take.
void RenderRegistry::removeOrdered(std::vector<Light*>& list, Light* item) {
  if (!item->registered_) return;
  for (size_t i = item->slot_; i + 1 < list.size(); ++i) {
    list[i] = list[i + 1];
    list[i]->slot_ = i;
  }
  if (!list.empty()) list.pop_back();
  item->registered_ = false;
}

// The world's own: its components leave it as the world tears them down, before it goes.
RenderRegistry& RenderRegistry::of(World& world) { return world.system<RenderRegistry>(); }

void RenderRegistry::add(MeshRenderer* r) { addTo(renderers_, r); }
void RenderRegistry::remove(MeshRenderer* r) { removeFrom(renderers_, r); }
void RenderRegistry::add(Light* l) { addTo(lights_, l); }
void RenderRegistry::remove(Light* l) { removeOrdered(lights_, l); }
void RenderRegistry::add(Camera* c) { addTo(cameras_, c); }
void RenderRegistry::remove(Camera* c) { removeFrom(cameras_, c); }

}  // namespace engine
