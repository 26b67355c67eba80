#pragma once
// The World runs everything: it owns the scene objects, steps time, calls the components'
// moments in their fixed order, runs routines and fixed steps, switches scenes, and hands
// each frame to the systems: those the app plugged in (input, UI events, rendering, audio)
// and those it owns itself (physics).
//
// One frame, in order:
//   systems' beginFrame (input, pointer events)
//   start for components that have not started (and for those their starts brought in)
//   fixed steps: start for what the step before brought in, the systems' beforeFixedStep,
//   fixedUpdate of every component, then the systems' fixedStep (the physics step,
//   trigger/contact events); a step that freezes time
//   (the scale or the playback rate set to 0) is the frame's last, the rest of its game time
//   kept for the steps after the freeze
//   update, routines, lateUpdate
//   systems' endFrame (rendering, immediate-mode labels, audio listener)
//   destruction of what was destroyed this frame, then a pending scene switch
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class FramePhases;
class SceneLoad;
class SceneRegistry;

// A backend or service that takes part in every frame.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void beginFrame(World&) {}
  // Each fixed step of game time, before the components' fixedUpdate (the step already
  // counted in the clock's fixedSteps), and after them.
  virtual void beforeFixedStep(World&) {}
  virtual void fixedStep(World&, float /*dt*/) {}
  virtual void endFrame(World&) {}
  // Called after the old scene's objects are gone and before the new scene is built (the
  // world's activeScene() already names the new one).
  virtual void sceneChanged(World&) {}
  // The name its share of a frame goes under in the frame's phases (FramePhases).
  virtual const char* phaseName() const { return "systems"; }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game runs in (the last one constructed and not yet destroyed).
  static World* current();

  // --- objects ---
  Object* create(std::string name, Object* parent = nullptr);
  // Builds a template's objects and wakes them together, placed at pos/rot (world space,
  // or under parent when one is given, keeping that world placement).
  Object* instantiate(const Prefab& prefab, const Vec3& pos, const Quat& rot, Object* parent = nullptr);
  Object* instantiate(const Prefab& prefab) { return instantiate(prefab, Vec3(0), kIdentity); }
  // Removes an object and its children at the end of this frame.
  void destroy(Object* object);
  void destroy(Object* object, double afterSeconds);
  void destroy(Component* component);
  // Keeps a root object (and its children) alive across scene changes.
  void dontDestroyOnLoad(Object* object);

  Object* findByName(std::string_view name) const;  // active objects only
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findFirst() const {
    for (auto& o : objects_)
      if (!o->destroyed_ && o->activeInHierarchy_)
        if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed_ && o->activeInHierarchy_)
        for (auto* t : o->getAll<T>()) out.push_back(t);
    return out;
  }
  size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // Inside a build, added components wait; the build's end wakes them in creation order.
  class BuildScope {
   public:
    explicit BuildScope(World& w);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  // --- the frame ---
  // Advances one frame by the given real seconds (the headless loop passes a fixed value).
  void frame(double realSeconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  bool inFrame() const { return inFrame_; }
  void addSystem(WorldSystem* system);
  void removeSystem(WorldSystem* system);
  // The first system of type T plugged into this world (addSystem), or null: how a system the
  // app owns (the UI's events, the menu focus) is found from what runs in the world.
  template <class T>
  T* plugged() const {
    for (WorldSystem* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  // The world's own system of type T, made (from this world) on first use: it takes part in
  // the frame after the systems added before it, and goes with the world, after the objects.
  // This is how a part of the engine beside the core, such as physics, keeps its state on a
  // world (PhysicsWorld::of).
  template <class T>
  T& system() {
    static const char kind = 0;  // one address for each type of system
    if (WorldSystem* s = ownedSystem(&kind)) return static_cast<T&>(*s);
    return static_cast<T&>(adoptSystem(&kind, std::make_unique<T>(*this)));
  }

  // --- scenes ---
  // The scenes by name (the code that registers or looks them up includes scene.h).
  SceneRegistry& scenes();
  // Switches scene at the end of this frame (the current one is destroyed, persistent objects stay).
  bool loadScene(std::string_view name);
  // Loads in the background; the switch happens once the load is ready and allowed (the code
  // that watches the load includes scene.h).
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }

  // --- routines (used by Component) ---
  RoutineId startRoutine(Component* owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(Component* owner);
  size_t routineCount() const { return routines_.size(); }

  // --- application events from the platform ---
  void applicationFocus(bool focused);
  void applicationPause(bool paused);
  // Asks the app's loop to end after this frame (quit buttons, --seconds).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Whether anyone sees or hears this world: false for a headless run, where components may
  // skip work that only changes the picture (a button's tint, a dial's needle, the pose of
  // hands on the wheel). Play itself never depends on it. True unless the app says otherwise.
  bool presented() const { return presented_; }
  void setPresented(bool presented) { presented_ = presented; }

  // Immediate-mode drawing: the renderer calls each active component's onGui through this.
  void drawGui();

  // Where each frame's time goes (--stats): when set, the frame marks the end of each of its
  // phases in it, and systems may mark their own parts (null: nothing is timed).
  void setFramePhases(FramePhases* phases) { framePhases_ = phases; }
  FramePhases* framePhases() const { return framePhases_; }

 private:
  friend class Object;
  friend class Component;
  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
  };
  struct DelayedDestroy {
    Object* object;
    uint64_t id;
    double at;
  };

  struct OwnedSystem {
    const void* kind;
    std::unique_ptr<WorldSystem> system;
  };
  WorldSystem* ownedSystem(const void* kind) const;
  WorldSystem& adoptSystem(const void* kind, std::unique_ptr<WorldSystem> system);

  void registerComponent(Component* c);
  void wake(Component* c);
  void wakeObjectTree(Object* o);
  void deliverEnable(Component* c);
  void deliverDisable(Component* c);
  void objectActivated(Object* o);
  void objectDeactivated(Object* o);
  // The per-frame moments, in the bit order of Component::unused_.
  enum Phase { Fixed = 0, Update = 1, Late = 2, Gui = 3, PhaseCount = 4 };
  void runStarts();
  void fixedSteps();
  void runPhase(Phase phase);
  void tickRoutines();
  bool resumeRoutine(Routine::Handle h);
  void markDestroyed(Object* o);
  void flushDestroyed();
  void destroyNow(Object* o);
  void sweepRoutines();
  void switchScene(const std::string& name);
  void pumpSceneLoads();
  bool routineWaitOver(const Routine::Wait& w) const;

  Clock clock_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;  // every registered component, in creation order
  std::vector<Component*> phases_[PhaseCount];  // those that may still use each moment
  std::vector<Component*> pendingStart_;        // enabled, not yet started
  std::vector<Component*> pendingWake_;
  std::vector<Component*> deadComponents_;
  std::vector<Object*> deadObjects_;
  std::vector<DelayedDestroy> delayed_;
  int buildDepth_ = 0;
  uint64_t nextObjectId_ = 1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool presented_ = true;
  FramePhases* framePhases_ = nullptr;

  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  int resuming_ = 0;
  int waking_ = 0;

  std::vector<WorldSystem*> systems_;
  std::vector<OwnedSystem> owned_;

  std::unique_ptr<SceneRegistry> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
};

}  // namespace engine
