#pragma once
// Small helpers shared by the screens: a component of a kind on an object, made when missing,
// and the empty marker component SelectedUIGameObject.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class Help {
 public:
  // The component of class T on go; when go has none, a new one is added and returned.
  template <class T>
  static T* GetOrCreateComponent(engine::Object* go) {
    if (!go) return nullptr;
    if (T* t = go->get<T>()) return t;
    return go->add<T>();
  }
};

// Marks an object in a scene; it has no fields and no behaviour of its own.
class SelectedUIGameObject : public engine::Component {};

}  // namespace game
