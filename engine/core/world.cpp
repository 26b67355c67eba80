#include "engine/core/world.h"

#include <algorithm>
#include <chrono>

#include "engine/core/frame_phases.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World* World::current() { return g_current; }

World::World() : scenes_(std::make_unique<SceneRegistry>()) { g_current = this; }

World::~World() {
  // Tear down in an orderly way so components see their usual last moments.
  for (auto& o : objects_)
    if (!o->parent_) markDestroyed(o.get());
  flushDestroyed();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // The world's own systems go last, newest first: the objects have left them by now.
  while (!owned_.empty()) {
    removeSystem(owned_.back().system.get());
    owned_.pop_back();
  }
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

Object* World::create(std::string name, Object* parent) {
  // Uses new directly because the constructor is private and std::make_unique has no access to it.
  objects_.push_back(std::unique_ptr<Object>(new Object(this, nextObjectId_++, std::move(name))));
  Object* o = objects_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    Object::hierarchyChanged();
    // Copied without callbacks, as a new object has no components to tell yet.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

World::BuildScope::BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Builds nest, and only the end of the outermost one wakes anything.
  if (--w_.buildDepth_ > 0) return;
  // Wake in creation order; waking may add components, which then wake at once. A component
  // may destroy its own object as it wakes (a second copy of a kept object): the teardown
  // waits until every pending component has had its turn.
  std::vector<Component*> pending;
  // Taken out of the member first: a component that instantiates a template as it wakes opens a
  // new scope, which must find a list of its own and not the one being walked.
  pending.swap(w_.pendingWake_);
  for (Component* c : pending) w_.wake(c);
  if (!w_.inFrame_ && w_.resuming_ == 0 && w_.waking_ == 0) w_.flushDestroyed();
}

Object* World::instantiate(const Prefab& prefab, const Vec3& pos, const Quat& rot, Object* parent) {
  if (!prefab) return nullptr;
  Object* root = nullptr;
  {
    // The scope closes after parent and placement are set, so the components wake with the object
    // already where it belongs.
    BuildScope scope(*this);
    root = prefab.build(*this);
    if (!root) return nullptr;
    // Position and rotation are overwritten next, as world values; what this keeps is the world
    // scale the template was built with.
    if (parent) root->setParent(parent, true);
    root->setPositionAndRotation(pos, rot);
  }
  return root;
}

void World::markDestroyed(Object* o) {
  // The whole subtree goes; it vanishes from lookups at once and is torn down at frame end.
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->destroyed_ = true;
    for (auto* ch : x->children_) stack.push_back(ch);
  }
  // Only the top is queued, since destroyNow() reaches the rest through the children.
  deadObjects_.push_back(o);
}

void World::destroy(Object* o) {
  if (!o || o->destroyed_) return;
  markDestroyed(o);
  // Frees at once only when called from outside. During a frame, wake-up, routine or build, code
  // further up the stack may still be using the object.
  if (!inFrame_ && resuming_ == 0 && waking_ == 0 && buildDepth_ == 0) flushDestroyed();
}

void World::destroy(Object* o, double afterSeconds) {
  if (!o || o->destroyed_) return;
  if (afterSeconds <= 0) return destroy(o);
  // The id goes along with the pointer because a freed address can be reused by a newer object.
  // The due time is game time, so a scale of 0 holds it back.
  delayed_.push_back({o, o->id_, clock_.time + afterSeconds});
}

void World::destroy(Component* c) {
  if (!c || c->dead_) return;
  c->dead_ = true;
  deadComponents_.push_back(c);
  if (!inFrame_ && resuming_ == 0 && waking_ == 0 && buildDepth_ == 0) flushDestroyed();
}

void World::dontDestroyOnLoad(Object* o) {
  // switchScene() looks at this flag on roots alone, so keeping any object keeps the whole tree it
  // belongs to.
  if (o) o->root()->persistent_ = true;
}

// Creation order decides between objects of the same name; inactive and destroyed ones are passed
// over.
Object* World::findByName(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::registerComponent(Component* c) {
  components_.push_back(c);
  if (buildDepth_ > 0)
    pendingWake_.push_back(c);
  else
    wake(c);
}

void World::wake(Component* c) {
  // A component on an inactive object is left asleep here; objectActivated() wakes it when the
  // object first becomes active.
  if (c->awoken_ || c->dead_ || c->object_->destroyed_ || !c->object_->activeInHierarchy_) return;
  // Marked before the call, so that awake() switching its own object off and on cannot wake it a
  // second time.
  c->awoken_ = true;
  ++waking_;  // destruction asked for now is carried out later, not under our feet
  c->awake();
  // Everything is tested again because awake() may have disabled, destroyed or deactivated its own
  // component.
  if (c->enabled_ && !c->dead_ && !c->object_->destroyed_ && c->object_->activeInHierarchy_) deliverEnable(c);
  --waking_;
}

void World::deliverEnable(Component* c) {
  if (c->live_ || c->dead_) return;
  c->live_ = true;
  // Only live components are in the moments' lists: inactive objects (pooled cars, hidden
  // screens) cost nothing per frame.
  for (int p = 0; p < PhaseCount; ++p) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    // Phase p has the bit 1 << p, so phase 2 is mask 4. The listed_ bit prevents a double entry
    // when a component is disabled and enabled again before its old entry has been dropped.
    if (!(c->unused_ & bit) && !(c->listed_ & bit)) {
      phases_[p].push_back(c);
      c->listed_ |= bit;
    }
  }
  // One queue entry at a time, and none after the start has run: re-enabling brings another
  // onEnable() but not another start().
  if (!c->started_ && !c->wantsStart_) {
    c->wantsStart_ = true;
    pendingStart_.push_back(c);
  }
  c->onEnable();
}

void World::deliverDisable(Component* c) {
  if (!c->live_) return;
  // The phase lists keep the entry for now; runPhase() skips it and clears it out afterwards.
  c->live_ = false;
  c->onDisable();
}

void World::objectActivated(Object* o) {
  // Components still waiting for their template build to end wake with it, not here.
  bool building = buildDepth_ > 0;
  // By index with the size read again each time, as a waking component may add others to the same
  // object.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->dead_) continue;
    if (!c->awoken_) {
      if (!building) wake(c);
    } else if (c->enabled_) {
      deliverEnable(c);
    }
  }
}

void World::objectDeactivated(Object* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    stopRoutines(c);
    deliverDisable(c);
  }
}

void World::runStarts() {
  // In the order the components were enabled; a start may enable more (a scene's set-up
  // making the car it races), started in the rounds after, so that everything a frame's
  // starts brought in has started before the frame's physics steps (however many the frame
  // has: its steps are the same whatever the frame's length).
  for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
    std::vector<Component*> due;
    due.swap(pendingStart_);
    for (Component* c : due) {
      c->wantsStart_ = false;
      // One that was disabled or removed meanwhile starts when next enabled, or never.
      if (c->dead_ || c->object_->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void World::runPhase(Phase phase) {
  auto& list = phases_[phase];
  const uint8_t bit = static_cast<uint8_t>(1u << phase);
  // The count is fixed on entry: components listed during the pass wait for the next one. Access
  // is by index because the list may reallocate as it grows.
  const size_t n = list.size();
  bool compact = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->dead_ || !c->live_) {
      compact = true;
      continue;
    }
    // A live component that has not started yet is passed over but stays listed.
    if (c->started_ && !c->object_->destroyed_ && c->object_->activeInHierarchy_) {
      switch (phase) {
        case Fixed: c->fixedUpdate(); break;
        case Update: c->update(); break;
        case Late: c->lateUpdate(); break;
        case Gui: c->onGui(); break;
        case PhaseCount: break;
      }
      // Tested after the call, which may itself have set the bit.
      if (c->unused_ & bit) compact = true;
    }
  }
  // Drop components that turned out not to use this moment, went to sleep, or were destroyed.
  if (compact)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [bit](Component* c) {
                                if (!c->dead_ && c->live_ && !(c->unused_ & bit)) return false;
                                // Clearing the bit lets deliverEnable() list the component again
                                // later; without it, one that was put to sleep would get no more
                                // calls in this phase.
                                c->listed_ &= static_cast<uint8_t>(~bit);
                                return true;
                              }),
               list.end());
}

void World::fixedSteps() {
  clock_.accumulator += clock_.frameDelta;
  const double step = clock_.fixedDelta;
  // Time frozen during the frame (a pause pressed, a crash's freeze inside a step) stops the
  // steps there, so that what froze it always falls between the same two steps however the
  // frames fell; the time not yet stepped waits for the thaw.
  auto running = [this] { return clock_.scale > 0 && clock_.playbackRate > 0; };
  while (running() && clock_.accumulator + 1e-9 >= step) {
    // What the last step brought in (a pooled car sent out) starts before the next one, so
    // that it takes part from the same step however the steps fell into frames.
    runStarts();
    clock_.accumulator -= step;
    clock_.inFixedStep = true;
    clock_.delta = clock_.fixedDelta;
    clock_.fixedTime += step;
    ++clock_.fixedSteps;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeFixedStep(*this);
    runPhase(Fixed);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, clock_.fixedDelta);
    clock_.inFixedStep = false;
  }
  if (clock_.accumulator < 0) clock_.accumulator = 0;
  clock_.delta = clock_.frameDelta;
}

void World::frame(double realSeconds) {
  inFrame_ = true;
  ++clock_.frameCount;
  clock_.realtime += realSeconds;
  clock_.unscaledDelta = static_cast<float>(std::min<double>(realSeconds, clock_.maxDelta));
  clock_.unscaledTime += clock_.unscaledDelta;
  clock_.frameDelta = clock_.unscaledDelta * clock_.scale * clock_.playbackRate;
  clock_.delta = clock_.frameDelta;
  clock_.time += clock_.frameDelta;

  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->beginFrame(*this);
    if (framePhases_) framePhases_->lap(systems_[i]->phaseName());
  }
  runStarts();
  fixedSteps();
  if (framePhases_) framePhases_->lap("fixed steps");
  runStarts();
  runPhase(Update);
  tickRoutines();
  runPhase(Late);
  if (framePhases_) framePhases_->lap("update");
  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->endFrame(*this);
    if (framePhases_) framePhases_->lap(systems_[i]->phaseName());
  }

  if (!delayed_.empty()) {
    auto due = std::stable_partition(delayed_.begin(), delayed_.end(),
                                     [&](const DelayedDestroy& d) { return d.at > clock_.time; });
    std::vector<DelayedDestroy> now(due, delayed_.end());
    delayed_.erase(due, delayed_.end());
    for (auto& d : now) {
      // Only if the object has not been destroyed some other way meanwhile.
      for (auto& o : objects_)
        if (o.get() == d.object && o->id_ == d.id) {
          destroy(d.object);
          break;
        }
    }
  }
  flushDestroyed();
  if (framePhases_) framePhases_->lap("destruction");
  pumpSceneLoads();
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    switchScene(name);
  }
  if (framePhases_) framePhases_->lap("scene changes");
  inFrame_ = false;
}

void World::flushDestroyed() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  std::vector<Component*> single;  // components destroyed on their own; their objects live on
  // Repeats until both lists are empty, since the last callbacks may destroy more.
  while (!deadComponents_.empty() || !deadObjects_.empty()) {
    std::vector<Component*> comps;
    comps.swap(deadComponents_);
    for (Component* c : comps) {
      if (c->object_->destroyed_) continue;  // goes with its object below
      stopRoutines(c);
      deliverDisable(c);
      // Components that never woke get no onDestroy(), and gone_ limits the others to one call.
      if (c->awoken_ && !c->gone_) {
        c->gone_ = true;
        c->onDestroy();
      }
      single.push_back(c);
    }
    std::vector<Object*> objs;
    objs.swap(deadObjects_);
    for (Object* o : objs) destroyNow(o);
  }
  // Routine frames go before the components they belong to.
  sweepRoutines();
  auto dead = [](Component* c) { return c->dead_; };
  // The lists of plain pointers are cleaned before the owning pointers go below; otherwise they
  // would be left pointing at freed components.
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  for (auto& list : phases_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
  pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), [](Component* c) { return c->dead_; }),
                     pendingWake_.end());
  for (Component* c : single) {
    if (c->object_->destroyed_) continue;  // freed with its object
    auto& list = c->object_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
  }
  // Objects are freed last because the loop above still reads each component's object.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->world_ == nullptr; }),
                 objects_.end());
}

void World::sweepRoutines() {
  // Never while a routine runs: the one running may be among the stopped.
  if (resuming_ > 0) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](RoutineEntry& r) {
                                   if (r.owner) return false;
                                   // Destroying the outer frame also frees a child awaited as a
                                   // temporary, which lives inside that frame.
                                   if (r.handle) r.handle.destroy();
                                   return true;
                                 }),
                  routines_.end());
}

void World::destroyNow(Object* o) {
  // Children first, so a child's onDestroy can still see its parent.
  while (!o->children_.empty()) {
    Object* ch = o->children_.back();
    ch->destroyed_ = true;
    destroyNow(ch);
  }
  // Two passes: the object's components are all disabled before the first onDestroy() runs.
  for (auto& up : o->components_) {
    Component* c = up.get();
    stopRoutines(c);
    deliverDisable(c);
  }
  for (auto& up : o->components_) {
    Component* c = up.get();
    c->dead_ = true;
    if (c->awoken_ && !c->gone_) {
      c->gone_ = true;
      c->onDestroy();
    }
  }
  // Unlinked after the callbacks, so onDestroy() can still walk up to the parent.
  o->detachFromParent();
  // A cleared world pointer marks the object as torn down: flushDestroyed frees it.
  o->world_ = nullptr;
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner || owner->dead_ || !owner->object_->activeInHierarchy_) {
    log::warn("a routine cannot start on an inactive object");
    // The parameter still owns the coroutine here and frees it on return.
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  Routine::Handle h = routine.release();
  // Entered before the first run, so that a stop requested from inside the routine finds its
  // entry.
  routines_.push_back({id, owner, h});
  // Runs up to its first wait right away.
  if (resumeRoutine(h)) stopRoutine(id);  // finished: freed by the next sweep
  return id;
}

bool World::resumeRoutine(Routine::Handle h) {
  // Drive the innermost waiting routine; when it ends, its caller continues in turn.
  Routine::Handle leaf = h;
  // If A awaits B and B awaits C, this ends at C. When C finishes, the loop below resumes B, and A
  // only if B finishes too.
  while (leaf.promise().wait.kind == Routine::Wait::Kind::Child && leaf.promise().wait.child)
    leaf = leaf.promise().wait.child;
  leaf.promise().wait = Routine::Wait{};
  // While this is above zero, sweeps and immediate teardown hold off, so the running coroutine is
  // not freed beneath itself.
  ++resuming_;
  leaf.resume();
  Routine::Handle cur = leaf;
  while (cur.done() && cur != h) {
    Routine::Handle parent = cur.promise().parent;
    // Cleared first, because the record refers to the child that is freed as the parent resumes.
    parent.promise().wait = Routine::Wait{};
    parent.resume();  // ends the co_await, which frees the child
    cur = parent;
  }
  --resuming_;
  return h.done();
}

bool World::routineWaitOver(const Routine::Wait& w) const {
  using K = Routine::Wait::Kind;
  switch (w.kind) {
    case K::None: return true;
    case K::Frame: return clock_.frameCount > w.frame;
    case K::GameTime: return clock_.time + 1e-9 >= w.until;
    case K::RealTime: return clock_.realtime + 1e-9 >= w.until;
    case K::Until: return !w.cond || w.cond();
    case K::Child: return false;
  }
  return true;
}

void World::tickRoutines() {
  // Routines started during the pass have already run to their first wait, so they are not ticked
  // until the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (!routines_[i].owner) continue;
    // Handle and id are copied out, as the resumed routine may start others and make the vector
    // reallocate.
    Routine::Handle h = routines_[i].handle;
    RoutineId id = routines_[i].id;
    Routine::Handle leaf = h;
    while (leaf.promise().wait.kind == Routine::Wait::Kind::Child && leaf.promise().wait.child)
      leaf = leaf.promise().wait.child;
    if (!routineWaitOver(leaf.promise().wait)) continue;
    if (resumeRoutine(h)) stopRoutine(id);
  }
  sweepRoutines();
}

void World::stopRoutine(RoutineId id) {
  // Marked only: the routine may be the one running right now; the sweep frees it.
  for (auto& r : routines_)
    if (r.id == id) r.owner = nullptr;
}

void World::stopRoutines(Component* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.owner = nullptr;
}

// ---------------------------------------------------------------- scenes

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  if (ready_) return 0.9f;
  // Stays below 0.9 until the load is ready: a prepare step at 0.5 shows 0.4455, a finished one
  // 0.891.
  return std::clamp(prepared_.load(), 0.0f, 1.0f) * 0.9f * 0.99f;
}

SceneRegistry& World::scenes() { return *scenes_; }

bool World::loadScene(std::string_view name) {
  if (!scenes_->has(name)) {
    log::error("no scene named \"" + std::string(name) + "\"");
    return false;
  }
  pendingScene_ = std::string(name);
  if (!inFrame_) {
    std::string n;
    n.swap(pendingScene_);
    switchScene(n);
  }
  return true;
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  const SceneDef* def = scenes_->find(name);
  if (!def) {
    log::error("no scene named \"" + std::string(name) + "\"");
    load->failed_ = true;
    return load;
  }
  if (def->prepare) {
    auto prepare = def->prepare;
    SceneLoad* raw = load.get();
#ifdef __EMSCRIPTEN__
    // A browser build has no threads: the scene is prepared here, before the next frame.
    prepare(raw->prepared_);
    raw->prepared_ = 1.0f;
#else
    load->work_ = std::async(std::launch::async, [prepare, raw] {
      prepare(raw->prepared_);
      raw->prepared_ = 1.0f;
    });
#endif
  }
  loads_.push_back(load);
  return load;
}

void World::pumpSceneLoads() {
  for (auto& load : loads_) {
    if (load->done_ || load->failed_) continue;
    ++load->framesWaited_;
    if (!load->ready_) {
      // A scene without a prepare step has no valid future and counts as finished; otherwise the
      // zero wait polls without blocking the frame.
      bool workDone = !load->work_.valid() ||
                      load->work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      if (workDone && load->framesWaited_ >= 1) load->ready_ = true;
    }
  }
  // At most one switch per frame: the first load that is ready and allowed.
  for (size_t i = 0; i < loads_.size(); ++i) {
    // A copy of the shared pointer keeps the load alive, as its entry is erased before the switch.
    // The new scene may add loads of its own meanwhile.
    auto load = loads_[i];
    if (load->ready_ && load->allowActivation && !load->done_) {
      if (load->work_.valid()) load->work_.get();
      loads_.erase(loads_.begin() + static_cast<long>(i));
      switchScene(load->name_);
      load->done_ = true;
      break;
    }
  }
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return l->done_ || l->failed_; }),
               loads_.end());
}

void World::switchScene(const std::string& name) {
  const SceneDef* def = scenes_->find(name);
  if (!def) return;
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_ && !o->destroyed_) markDestroyed(o.get());
  flushDestroyed();
  delayed_.clear();
  activeScene_ = name;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneChanged(*this);
  BuildScope scope(*this);
  def->build(*this);
}

// ---------------------------------------------------------------- systems and app events

void World::addSystem(WorldSystem* s) {
  // Adding a system twice has no effect, so it is not called twice per frame.
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::removeSystem(WorldSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

WorldSystem* World::ownedSystem(const void* kind) const {
  for (const OwnedSystem& o : owned_)
    if (o.kind == kind) return o.system.get();
  return nullptr;
}

WorldSystem& World::adoptSystem(const void* kind, std::unique_ptr<WorldSystem> system) {
  WorldSystem& s = *system;
  owned_.push_back({kind, std::move(system)});
  addSystem(&s);
  return s;
}

void World::applicationFocus(bool focused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->awoken_ && !c->dead_ && c->object_->activeInHierarchy_) c->onApplicationFocus(focused);
  }
}

void World::applicationPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->awoken_ && !c->dead_ && c->object_->activeInHierarchy_) c->onApplicationPause(paused);
  }
}

// Runs apart from frame(): no time passes and no starts happen here, so a component that has not
// started draws nothing.
void World::drawGui() { runPhase(Gui); }

}  // namespace engine
