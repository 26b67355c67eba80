#pragma once
// Turns pointer and selection events on a widget into handler calls, one handler per event
// kind. The heads-up display uses it for buttons that act while held (press and release).
// Each slot holds at most one handler; assigning a slot replaces what was there, and an empty
// slot does nothing. Handlers get the listener's own object, so one handler can serve several
// widgets and tell them apart by the object's name.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/events.h"

namespace game {

namespace detail {
// Receives selection under another name, so the listener's slot can be called onSelect.
struct SelectForwarder : engine::SelectHandler {
  void onSelect(const engine::BaseEvent& e) final { selected(e); }
  virtual void selected(const engine::BaseEvent& e) = 0;
};
}  // namespace detail

class EventTriggerListener : public engine::Component,
                             public engine::PointerClickHandler,
                             public engine::PointerDownHandler,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public detail::SelectForwarder,
                             public engine::PointerUpHandler,
                             public engine::UpdateSelectedHandler {
 public:
  using VoidDelegate = std::function<void(engine::Object* go)>;

  VoidDelegate onClick;         // pressed and released on the widget
  VoidDelegate onDown;          // pressed on the widget
  VoidDelegate onEnter;         // a pointer entered the widget's area
  VoidDelegate onExit;          // a pointer left it
  VoidDelegate onSelect;        // the widget became the selected one
  VoidDelegate onUp;            // a pointer pressed on the widget was released
  VoidDelegate onUpdateSelect;  // each frame while the widget is the selected one

  // The listener on go, added when it has none (null for a null object).
  static EventTriggerListener* Get(engine::Object* go);

  void onPointerClick(const engine::PointerEvent&) override { fire(onClick); }
  void onPointerDown(const engine::PointerEvent&) override { fire(onDown); }
  void onPointerEnter(const engine::PointerEvent&) override { fire(onEnter); }
  void onPointerExit(const engine::PointerEvent&) override { fire(onExit); }
  void selected(const engine::BaseEvent&) override { fire(onSelect); }
  void onPointerUp(const engine::PointerEvent&) override { fire(onUp); }
  void onUpdateSelected(const engine::BaseEvent&) override { fire(onUpdateSelect); }

 private:
  void fire(const VoidDelegate& slot) {
    // A copy: the handler may reassign its own slot.
    if (VoidDelegate fn = slot) fn(&object());
  }
};

}  // namespace game
