#pragma once
// A template of scene objects: a named builder that creates the objects and their components
// and returns the root. Copying a template runs the builder again, so every copy is fresh.
#include <functional>
#include <string>

namespace engine {

class Object;
class World;

struct Prefab {
  std::string name;
  std::function<Object*(World&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
