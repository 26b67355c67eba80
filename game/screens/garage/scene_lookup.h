#pragma once
// Finding the objects one part of a scene leaves for another (the showroom's stand and
// cameras for the car pages), active or not.
#include <string_view>

#include "engine/core/world.h"

namespace game {

inline engine::Object* FindInScene(const engine::World& world, std::string_view name) {
  for (const auto& o : world.objects())
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

template <class T>
T* FindInScene(const engine::World& world) {
  for (const auto& o : world.objects())
    if (!o->destroyed())
      if (T* t = o->get<T>()) return t;
  return nullptr;
}

}  // namespace game
