#pragma once
// Scenes registered by name (World::scenes). A scene is a builder that creates its objects; an
// optional prepare step (meshes, textures, sounds) runs on a worker thread during a background
// load (World::loadSceneAsync). Only the code that registers, looks up or watches scenes
// includes this, not every user of the world: it brings <future> and <map>.
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class World;

struct SceneDef {
  std::function<void(World&)> build;
  // Runs off the main thread; it may report its own progress 0..1. It must not touch objects.
  std::function<void(std::atomic<float>& progress)> prepare;
};

class SceneRegistry {
 public:
  void add(std::string name, SceneDef def) { scenes_[std::move(name)] = std::move(def); }
  void add(std::string name, std::function<void(World&)> build) { scenes_[std::move(name)] = SceneDef{std::move(build), {}}; }
  bool has(std::string_view name) const { return scenes_.find(std::string(name)) != scenes_.end(); }
  const SceneDef* find(std::string_view name) const {
    auto it = scenes_.find(std::string(name));
    return it == scenes_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, SceneDef> scenes_;
};

// A running background load. progress() climbs to 0.9 while loading; with activation held it
// stays there; once allowed, the scene switches at the end of a frame and progress becomes 1.
class SceneLoad {
 public:
  float progress() const;
  bool isDone() const { return done_; }
  bool allowActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class World;
  std::string name_;
  std::future<void> work_;
  std::atomic<float> prepared_{0.0f};
  bool ready_ = false;
  bool done_ = false;
  bool failed_ = false;
  int framesWaited_ = 0;
};

}  // namespace engine
