#pragma once
// A component to which code adds callbacks per event type, for widgets that need more than a
// click (a hold button's press and release, an on-screen wheel's press, drag and release).
// It receives every event type; entries of a type run in the order they were added.
// Selection events carry no pointer: their event's pointerId is kNoPointer.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/events.h"

namespace engine {

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public UpdateSelectedHandler {
 public:
  using Callback = std::function<void(const PointerEvent&)>;

  // The trigger on an object, added when it has none.
  static EventTrigger* get(Object& object);

  void add(EventType type, Callback callback);
  void remove(EventType type);
  void clear() { entries_.clear(); }
  bool has(EventType type) const;

  void onPointerEnter(const PointerEvent& e) override { fire(EventType::PointerEnter, e); }
  void onPointerExit(const PointerEvent& e) override { fire(EventType::PointerExit, e); }
  void onPointerDown(const PointerEvent& e) override { fire(EventType::PointerDown, e); }
  void onPointerUp(const PointerEvent& e) override { fire(EventType::PointerUp, e); }
  void onPointerClick(const PointerEvent& e) override { fire(EventType::PointerClick, e); }
  void onInitializePotentialDrag(const PointerEvent& e) override { fire(EventType::InitializePotentialDrag, e); }
  void onBeginDrag(const PointerEvent& e) override { fire(EventType::BeginDrag, e); }
  void onDrag(const PointerEvent& e) override { fire(EventType::Drag, e); }
  void onEndDrag(const PointerEvent& e) override { fire(EventType::EndDrag, e); }
  void onDrop(const PointerEvent& e) override { fire(EventType::Drop, e); }
  void onSelect(const BaseEvent&) override { fire(EventType::Select, PointerEvent{}); }
  void onDeselect(const BaseEvent&) override { fire(EventType::Deselect, PointerEvent{}); }
  void onUpdateSelected(const BaseEvent&) override { fire(EventType::UpdateSelected, PointerEvent{}); }

 private:
  void fire(EventType type, const PointerEvent& e);
  std::vector<std::pair<EventType, Callback>> entries_;
};

}  // namespace engine
