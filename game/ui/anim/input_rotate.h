#pragma once
// A turntable the player spins with a drag on this widget: it starts turning at 30 degrees a
// second and slows down; each drag step sets a new speed from its length (leftward drags turn
// it one way, rightward the other).
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/events.h"

namespace game {

class InputRotate : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::BeginDragHandler,
                    public engine::DragHandler {
 public:
  engine::Object* rotateObj = nullptr;
  float f = 1;  // drag gain

  float Speed() const { return speed; }

  void onPointerDown(const engine::PointerEvent& e) override;
  void onBeginDrag(const engine::PointerEvent&) override {}
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void update() override;

 private:
  float speed = 30;
  bool up = true;
  engine::Vec2 lastPos{0};
};

}  // namespace game
