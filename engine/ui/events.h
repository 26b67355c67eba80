#pragma once
// Pointer and selection events and the small interfaces a component implements to receive
// them. The event system finds, for each event, the first object at or above the widget under
// the pointer that has an active, enabled component implementing the event's interface, and
// delivers the event to every such component on that object.
//
// Positions are screen pixels with the origin at the bottom-left, y up.
#include <climits>

#include "engine/math/math.h"

namespace engine {

class Object;

// The mouse is pointer -1; a finger is its finger id; automation uses ids from 1000 up.
inline constexpr int kMousePointer = -1;
// The pointer id of events that come from no pointer (selection).
inline constexpr int kNoPointer = INT_MIN;

struct BaseEvent {
  // A handler may mark the event used; nothing in the engine depends on it.
  mutable bool used = false;
};

struct PointerEvent : BaseEvent {
  int pointerId = kNoPointer;
  Vec2 position{0};       // now
  Vec2 delta{0};          // since the last frame
  Vec2 pressPosition{0};  // where the press began
  Object* pointerEnter = nullptr;     // the widget under the pointer
  Object* pointerPress = nullptr;     // the object that took the press
  Object* rawPointerPress = nullptr;  // the widget first pressed
  Object* pointerDrag = nullptr;      // the object being dragged
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;  // clicks in quick succession, this one included
  double clickTime = 0;
};

enum class EventType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Select,
  Deselect,
  UpdateSelected,
};
const char* eventTypeName(EventType t);

struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
// Sent on press to the object that would be dragged (before any drag starts).
struct InitializePotentialDragHandler {
  virtual ~InitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(const PointerEvent& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};
struct DropHandler {
  virtual ~DropHandler() = default;
  virtual void onDrop(const PointerEvent& e) = 0;
};
struct SelectHandler {
  virtual ~SelectHandler() = default;
  virtual void onSelect(const BaseEvent& e) = 0;
};
struct DeselectHandler {
  virtual ~DeselectHandler() = default;
  virtual void onDeselect(const BaseEvent& e) = 0;
};
// Each frame while the object is the selected one.
struct UpdateSelectedHandler {
  virtual ~UpdateSelectedHandler() = default;
  virtual void onUpdateSelected(const BaseEvent& e) = 0;
};

}  // namespace engine
