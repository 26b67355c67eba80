/*
 * Times a press from PointerDown and lets update raise the handlers once the hold outlasts the
 * interval.
 */
#include "game/race/event_button_on_press.h"

#include "engine/core/time.h"

namespace game {

void EventButtonOnPress::PointerDown() {
  isPointerDown = true;
  recordTime = engine::Time::time();
}

void EventButtonOnPress::PointerUp() {
  isPointerDown = false;
  // Rearms invokeOnce, so the next press can fire again.
  hadInvoke = false;
  for (auto& h : onRelease)
    if (h) h();
}

void EventButtonOnPress::update() {
  if (!isPointerDown || (invokeOnce && hadInvoke)) return;
  if (engine::Time::time() - recordTime > interval) {
    for (auto& h : onPress)
      if (h) h();
    hadInvoke = true;
  }
}

}  // namespace game
