#pragma once
// Routes the mouse, every finger and synthesised pointers to the widgets.
//
// Each frame (in beginFrame, after the input backend has written this frame's input and
// before any game component runs) it brings the UI layout up to date and, for each pointer,
// finds the topmost widget under it that takes touches: canvases in sort order, widgets in
// drawing order, skipping those under a canvas group that does not block touches and those
// clipped away by a mask. It then sends enter and exit, down, up and click, begin drag, drag,
// end drag and drop, and selection changes, as described in events.h.
//
// A press followed by a release on the same object is a click, unless the pointer was dragged
// (moved more than the drag threshold) and something under it took the drag: then the pressed
// object gets its up event when the drag begins and no click follows.
#include <deque>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak.h"
#include "engine/core/world.h"
#include "engine/ui/events.h"

namespace engine {

class EventSystem : public WorldSystem {
 public:
  // Adds itself to the world's systems; add it after the input backend's system.
  explicit EventSystem(World& world);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  // The event system of a world, if it has one.
  static EventSystem* of(const World& world);

  void beginFrame(World&) override;
  const char* phaseName() const override { return "ui events"; }
  void sceneChanged(World&) override;

  // The topmost widget under a screen point that takes touches; null over empty screen.
  Object* raycast(Vec2 screen) const;
  // Every widget under the point that takes touches, topmost first.
  std::vector<Object*> raycastAll(Vec2 screen) const;

  Object* selected() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one.
  void setSelected(Object* object);

  // Synthesised pointers (automation, tests): applied in order in the next beginFrame, as a
  // finger would be. Ids from 1000 up are free for this.
  enum class Action { Down, Move, Up };
  void queuePointer(int pointerId, Vec2 position, Action action);
  bool hasQueuedPointers() const { return !queue_.empty(); }

  bool isPointerDown(int pointerId) const;
  Object* pressedObject(int pointerId) const;
  // The pointer is over a widget that takes touches (the mouse by default).
  bool isPointerOverWidget(int pointerId = kMousePointer) const;

  // Pixels a pointer must move from where it pressed before a drag begins.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float px) { dragThreshold_ = px; }
  // Whether the mouse is read (touch-only devices may switch it off).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool on) { mouseEnabled_ = on; }

  // The first object at or above start with an active, enabled component implementing H.
  template <class H>
  static Object* handlerOf(Object* start) {
    for (Object* o = start; o; o = o->parent())
      if (hasHandler<H>(o)) return o;
    return nullptr;
  }
  template <class H>
  static bool hasHandler(const Object* o) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }
  // Calls fn on every active, enabled component of the object implementing H; false if none.
  template <class H, class F>
  static bool execute(Object* o, F&& fn) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
    std::vector<std::pair<H*, std::weak_ptr<void>>> targets;
    for (auto& c : o->components())
      if (c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<H*>(c.get())) targets.push_back({h, c->lifeToken()});
    // Collected first: a handler may add or remove components.
    for (auto& [h, life] : targets)
      if (!life.expired()) fn(*h);
    return !targets.empty();
  }
  // Sends to the handler found at or above start; returns the object that took it.
  template <class H, class F>
  static Object* executeHierarchy(Object* start, F&& fn) {
    Object* o = handlerOf<H>(start);
    if (o) execute<H>(o, fn);
    return o;
  }

 private:
  struct Pointer {
    int id = 0;
    bool touchLike = false;  // fingers and synthesised pointers leave when lifted
    bool seen = false;
    bool pressed = false;
    Vec2 position{0}, delta{0}, pressPosition{0};
    Weak<Object> enter, press, rawPress, drag, lastPress;
    std::vector<Weak<Object>> hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = -1e9;
  };
  struct Queued {
    int id;
    Vec2 position;
    Action action;
  };

  PointerEvent eventOf(const Pointer& p) const;
  void step(Pointer& p, Vec2 position, bool pressed, bool released, bool cancel);
  void press(Pointer& p, Object* hit);
  void dragStep(Pointer& p);
  void release(Pointer& p, Object* hit, bool cancel);
  void hover(Pointer& p, Object* hit);

  World& world_;
  std::map<int, Pointer> pointers_;
  std::deque<Queued> queue_;
  Weak<Object> selected_;
  bool selecting_ = false;
  float dragThreshold_ = 10.0f;
  bool mouseEnabled_ = true;
  bool mouseSeen_ = false;
};

}  // namespace engine
