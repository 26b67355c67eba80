/*
 * Passes pointer movement to cr and counts the time since the last touch, which update compares
 * with the limit before handing over to cm. A press while wandering goes through OutCameraWander,
 * where cr returns only once cm's fade calls back.
 */
#include "game/screens/race/drag_camera.h"

#include "engine/core/time.h"
#include "engine/core/weak.h"
#include "game/screens/race/camera_move.h"
#include "game/screens/race/camera_rotate.h"

namespace game {

void DragCamera::onPointerDown(const engine::PointerEvent& e) {
  lastPos = e.position;
  if (cr) cr->drag = true;
  time = 0;
  OutCameraWander();
}

void DragCamera::onDrag(const engine::PointerEvent& e) {
  engine::Vec2 d = e.position - lastPos;
  if (cr) cr->Drag(d.x, d.y);
  lastPos = e.position;
}

void DragCamera::onPointerUp(const engine::PointerEvent&) {
  if (cr) cr->drag = false;
  time = 0;
}

void DragCamera::update() {
  if (!canWander) return;
  if (!cr || !cr->drag) time += engine::Time::delta();
  if (!wander && time > 8) CameraWander();
}

void DragCamera::CameraWander() {
  if (!cm) return;
  wander = true;
  if (cr) cr->Hide();
  cm->PlayCameraAni();
}

void DragCamera::OutCameraWander() {
  if (!wander) return;
  // The callback may run after the fade, when this component could be gone, so it holds a weak
  // reference.
  engine::Weak<DragCamera> self(this);
  CameraRotate* orbit = cr;
  CameraMove* move = cm;
  wander = false;
  if (!move) {
    if (orbit) orbit->Show();
    return;
  }
  move->StopCameraAni([self, orbit, move] {
    if (orbit) orbit->Show();
    move->object().setActive(false);
    if (DragCamera* d = self.get()) d->time = 0;
  });
}

}  // namespace game
