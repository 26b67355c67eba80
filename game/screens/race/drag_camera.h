#pragma once
// The touch area over the showroom: drags turn the orbit camera; after eight seconds without a
// touch (when wandering is allowed) the wander camera takes over, and the next touch brings the
// orbit camera back.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/events.h"

namespace game {

class CameraRotate;
class CameraMove;

class DragCamera : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler {
 public:
  CameraRotate* cr = nullptr;
  CameraMove* cm = nullptr;
  bool wander = false;

  bool CanWander() const { return canWander; }
  void CanWander(bool value) {
    canWander = value;
    time = 0;
  }
  void CameraWander();
  void OutCameraWander();

  void onPointerDown(const engine::PointerEvent& e) override;
  void onBeginDrag(const engine::PointerEvent&) override {}
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void update() override;

 private:
  bool canWander = false;
  engine::Vec2 lastPos{0};
  float time = 0;
};

}  // namespace game
