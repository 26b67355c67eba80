/*
 * Turns mouse state, touches and queued pointers into handler calls on widgets. beginFrame() feeds
 * each source to step(), which updates that pointer's record, raycasts once, then runs hover,
 * press, drag and release in a fixed order. Records live in pointers_ by id, and fingers and
 * queued pointers lose theirs when lifted. Widgets are remembered through weak handles, because a
 * handler may destroy them between two steps. The selection is shared by all pointers.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Measured from one press to the next, not from release to press.
constexpr double kDoubleClickSeconds = 0.3;
}  // namespace

const char* eventTypeName(EventType t) {
  switch (t) {
    case EventType::PointerEnter: return "PointerEnter";
    case EventType::PointerExit: return "PointerExit";
    case EventType::PointerDown: return "PointerDown";
    case EventType::PointerUp: return "PointerUp";
    case EventType::PointerClick: return "PointerClick";
    case EventType::InitializePotentialDrag: return "InitializePotentialDrag";
    case EventType::BeginDrag: return "BeginDrag";
    case EventType::Drag: return "Drag";
    case EventType::EndDrag: return "EndDrag";
    case EventType::Drop: return "Drop";
    case EventType::Select: return "Select";
    case EventType::Deselect: return "Deselect";
    case EventType::UpdateSelected: return "UpdateSelected";
  }
  return "?";
}

// The world is told of this object by address and is used again in the destructor, so it must
// outlive the event system.
EventSystem::EventSystem(World& world) : world_(world) { world_.addSystem(this); }

EventSystem::~EventSystem() { world_.removeSystem(this); }

EventSystem* EventSystem::of(const World& world) { return world.plugged<EventSystem>(); }

// ---------------------------------------------------------------- raycasts

std::vector<Object*> EventSystem::raycastAll(Vec2 screen) const {
  ui::checkScreen();
  std::vector<Object*> hits;
  for (Canvas* canvas : Canvas::sortingRoots(world_)) {
    ui::walk(canvas, [&](Object* o, const ui::Context& ctx) {
      if (!ctx.blocksRaycasts) return true;
      if (!ui::contains(ctx.clip, screen)) return true;
      RectTransform* rt = ui::findRect(o);
      if (!rt) return true;
      for (Graphic* g : rt->parts().graphics) {
        if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
        if (g->hitTest(screen)) {
          // One hit per object is enough, however many of its graphics lie under the point.
          hits.push_back(o);
          break;
        }
      }
      return true;
    });
  }
  // The walk follows drawing order, so hits were gathered back to front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Object* EventSystem::raycast(Vec2 screen) const {
  auto hits = raycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

// ---------------------------------------------------------------- selection

void EventSystem::setSelected(Object* o) {
  if (selecting_) return;  // a select handler changing the selection again is ignored
  if (selected_.get() == o) return;
  selecting_ = true;
  Object* old = selected_.get();
  // Changed before the handlers run, so both of them already see the new selection. Either object
  // may be null, which execute() skips.
  selected_ = Weak<Object>(o);
  BaseEvent e;
  execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.onDeselect(e); });
  execute<SelectHandler>(o, [&](SelectHandler& h) { h.onSelect(e); });
  selecting_ = false;
}

// ---------------------------------------------------------------- queries

void EventSystem::queuePointer(int id, Vec2 position, Action action) { queue_.push_back({id, position, action}); }

bool EventSystem::isPointerDown(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.pressed;
}

Object* EventSystem::pressedObject(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() ? it->second.press.get() : nullptr;
}

bool EventSystem::isPointerOverWidget(int id) const {
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.enter.get() != nullptr;
}

// ---------------------------------------------------------------- the frame

void EventSystem::sceneChanged(World&) {
  // The old scene's widgets are gone; pointers still held keep their press state only.
  for (auto& [id, p] : pointers_) {
    // No exit events are sent. With the hover state empty, the next step sends enter events to
    // whatever lies under the pointer in the new scene.
    p.hovered.clear();
    p.enter = Weak<Object>();
  }
}

void EventSystem::beginFrame(World&) {
  // Hit tests below read the widgets' rectangles, so layout has to be current first.
  ui::layoutAll(world_);

  if (mouseEnabled_) {
    Vec2 pos = Input::mousePosition();
    bool down = Input::mouseButtonDown(0), up = Input::mouseButtonUp(0);
    // A position of exactly zero with no button counts as no mouse yet, which keeps an absent
    // mouse from hovering over the corner. Once seen, the mouse stays seen.
    if (down || up || Input::mouseButton(0) || pos != Vec2(0)) mouseSeen_ = true;
    if (mouseSeen_) {
      Pointer& p = pointers_[kMousePointer];
      p.id = kMousePointer;
      // Runs every frame even when the mouse rests, so hover follows widgets that move under it.
      step(p, pos, down, up, false);
    }
  }

  // Copied: a handler may feed more input.
  std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    auto it = pointers_.find(t.fingerId);
    bool known = it != pointers_.end() && it->second.pressed;
    Pointer& p = pointers_[t.fingerId];
    p.id = t.fingerId;
    p.touchLike = true;
    switch (t.phase) {
      case TouchPhase::Began:
        // Released as cancelled at its last position: the old press gets its up and end-drag
        // events, but no click or drop.
        if (known) step(p, p.position, false, true, true);  // the old touch never ended
        step(p, t.position, true, false, false);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger that began and moved between two frames arrives already moving.
        step(p, t.position, !known, false, false);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        bool cancel = t.phase == TouchPhase::Canceled;
        // A tap shorter than a frame arrives already ended: it still presses and releases.
        step(p, t.position, !known, true, cancel);
        // Has to come after the step, since p refers to the entry being erased.
        pointers_.erase(t.fingerId);
        break;
      }
    }
  }

  while (!queue_.empty()) {
    // Copied and popped before any handler runs. Input that a handler queues meanwhile is also
    // handled in this loop, in the same frame.
    Queued q = queue_.front();
    queue_.pop_front();
    auto it = pointers_.find(q.id);
    bool known = it != pointers_.end() && it->second.pressed;
    Pointer& p = pointers_[q.id];
    p.id = q.id;
    p.touchLike = true;
    switch (q.action) {
      case Action::Down:
        if (known) step(p, p.position, false, true, true);
        step(p, q.position, true, false, false);
        break;
      // Unlike a moving finger, a move without an earlier Down does not press; it only hovers.
      case Action::Move: step(p, q.position, false, false, false); break;
      case Action::Up:
        // An Up with no press before it sends no events.
        if (known) step(p, q.position, false, true, false);
        pointers_.erase(q.id);
        break;
    }
  }

  // Comes after all pointers, so the event goes to the selection this frame's input left behind.
  if (Object* sel = selected_.get()) {
    BaseEvent e;
    execute<UpdateSelectedHandler>(sel, [&](UpdateSelectedHandler& h) { h.onUpdateSelected(e); });
  }
}

// A snapshot: later changes to the pointer do not reach it, so callers build a fresh one after
// changing state that handlers should see.
PointerEvent EventSystem::eventOf(const Pointer& p) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = p.pressPosition;
  e.pointerEnter = p.enter.get();
  e.pointerPress = p.press.get();
  e.rawPointerPress = p.rawPress.get();
  e.pointerDrag = p.drag.get();
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligibleForClick;
  e.clickCount = p.clickCount;
  e.clickTime = p.clickTime;
  return e;
}

void EventSystem::step(Pointer& p, Vec2 position, bool pressed, bool released, bool cancel) {
  // The first sample has no earlier position, and a jump from zero must not look like movement.
  p.delta = p.seen ? position - p.position : Vec2(0);
  p.position = position;
  p.seen = true;
  Object* hit = raycast(position);
  // Hover first, so enter comes before down; a lifted finger leaves after its release.
  if (!(released && p.touchLike)) hover(p, hit);
  if (pressed) press(p, hit);
  // Runs before the release, so movement that arrives together with the release still counts as a
  // drag.
  if (p.pressed) dragStep(p);
  if (released && p.pressed) release(p, hit, cancel);
  if (released && p.touchLike) hover(p, nullptr);
}

void EventSystem::press(Pointer& p, Object* hit) {
  p.pressed = true;
  p.pressPosition = p.position;
  p.delta = Vec2(0);
  p.eligibleForClick = true;
  p.dragging = false;
  p.rawPress = Weak<Object>(hit);

  // Pressing somewhere that cannot be selected clears the selection.
  if (handlerOf<SelectHandler>(hit) != selected_.get()) setSelected(nullptr);

  PointerEvent e = eventOf(p);
  Object* took = executeHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.onPointerDown(e); });
  // With no down handler, the object that would take the click is remembered instead, so release()
  // can compare it with the click handler found there.
  if (!took) took = handlerOf<PointerClickHandler>(hit);

  double now = Time::unscaledTime();
  // Presses on the same object at 10.0, 10.2 and 10.6 seconds count 1, 2 and 1, as the last gap is
  // 0.4. Quick presses keep counting beyond 2.
  if (took && took == p.lastPress.get() && now - p.clickTime < kDoubleClickSeconds)
    ++p.clickCount;
  else
    p.clickCount = 1;
  p.clickTime = now;
  p.press = Weak<Object>(took);

  // This may be a different object from the pressed one, for example a scrolling area around a
  // button. dragStep() then decides which of them keeps the pointer.
  Object* drag = handlerOf<DragHandler>(hit);
  p.drag = Weak<Object>(drag);
  if (drag) {
    PointerEvent d = eventOf(p);
    execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
  }
}

void EventSystem::dragStep(Pointer& p) {
  Object* drag = p.drag.get();
  // With nothing to drag, the press survives any distance and may still end in a click.
  if (!drag) return;
  bool began = false;
  // Distance is taken from the press point, not the last position. With the default threshold of
  // 10, a press at (100, 100) starts a drag at (106, 108), exactly 10 away. Moving back afterwards
  // does not end it.
  if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold_) {
    PointerEvent e = eventOf(p);
    e.dragging = true;
    execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
    p.dragging = true;
    began = true;
  }
  if (!p.dragging) return;
  // A drag taken by something else than the pressed object ends the press: no click.
  if (Object* pressObj = p.press.get(); pressObj && pressObj != drag) {
    // Skipped when the pressed object is also the one dragged; that object keeps its press, and
    // its release can still click.
    PointerEvent e = eventOf(p);
    execute<PointerUpHandler>(pressObj, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    p.eligibleForClick = false;
    p.press = Weak<Object>();
    p.rawPress = Weak<Object>();
  }
  // The first drag event follows begin-drag in the same step; later ones need movement. The handle
  // is read again because the handlers above may have destroyed the object.
  if (began || p.delta != Vec2(0)) {
    PointerEvent e = eventOf(p);
    if (Object* d = p.drag.get()) execute<DragHandler>(d, [&](DragHandler& h) { h.onDrag(e); });
  }
}

void EventSystem::release(Pointer& p, Object* hit, bool cancel) {
  // Cancelling suppresses the click and the drop, while up and end-drag are still sent so that
  // handlers can finish.
  if (cancel) p.eligibleForClick = false;
  PointerEvent e = eventOf(p);
  Object* pressObj = p.press.get();
  execute<PointerUpHandler>(pressObj, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // Looked up from where the pointer was released: sliding off a button gives no click, but ending
  // on a child of it does, since the search climbs the parents.
  Object* clickObj = handlerOf<PointerClickHandler>(hit);
  if (pressObj && pressObj == clickObj && p.eligibleForClick) {
    execute<PointerClickHandler>(pressObj, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  } else if (p.drag.get() && p.dragging && !cancel) {
    executeHierarchy<DropHandler>(hit, [&](DropHandler& h) { h.onDrop(e); });
  }
  // Sent after any drop, so the target hears of the drop before the dragged object ends its drag.
  if (Object* d = p.drag.get(); d && p.dragging)
    execute<EndDragHandler>(d, [&](EndDragHandler& h) { h.onEndDrag(e); });
  p.pressed = false;
  // Kept for the double-click test in press(), so it must be copied before press is cleared. A
  // press that a drag took over leaves this empty, and the next press counts as 1.
  p.lastPress = p.press;
  p.press = Weak<Object>();
  p.rawPress = Weak<Object>();
  p.drag = Weak<Object>();
  p.dragging = false;
  p.eligibleForClick = false;
}

void EventSystem::hover(Pointer& p, Object* hit) {
  // Null is let through: enter may be null because the hovered widget was destroyed, while its
  // parents still wait for their exit events.
  if (p.enter.get() == hit && hit != nullptr) return;
  if (!hit && p.hovered.empty()) {
    p.enter = Weak<Object>();
    return;
  }
  // Taken before the record changes, so exit events still name the widget being left; enter events
  // get the new one.
  PointerEvent e = eventOf(p);
  // The objects the pointer is over now: the hit widget and everything above it, innermost first.
  std::vector<Object*> chain;
  // Parents count as hovered too. Moving from button A to button B in one panel sends exit to A
  // and enter to B, and nothing to the panel, which is in both chains.
  for (Object* o = hit; o; o = o->parent()) chain.push_back(o);
  auto inChain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
  std::vector<Object*> before;
  for (auto& w : p.hovered)
    if (Object* o = w.get()) before.push_back(o);
  // The record is complete before any handler is called.
  p.enter = Weak<Object>(hit);
  p.hovered.clear();
  for (Object* o : chain) p.hovered.push_back(Weak<Object>(o));
  // Leave what is no longer under the pointer, innermost first.
  for (Object* o : before)
    if (!inChain(o)) execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(e); });
  // Enter what is newly under it, outermost first.
  e.pointerEnter = hit;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (std::find(before.begin(), before.end(), *it) == before.end())
      execute<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

}  // namespace engine
