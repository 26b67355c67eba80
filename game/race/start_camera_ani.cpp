#include "game/race/start_camera_ani.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"

namespace game {

void StartCameraAni::StartAni(int cameraindex) {
  if (cameraObj) cameraObj->setActive(false);
  auto* mine = get<engine::Camera>();
  auto* driving = cameraObj ? cameraObj->getInChildren<engine::Camera>(true) : nullptr;
  // Matching the far clip keeps the visible depth from jumping at the handover.
  if (mine && driving) mine->farClip = driving->farClip;
  // Only views 0 and 1 have flights of their own; the chase views fly the first one, so
  // every run still reaches its countdown.
  cameraPahtIndex = cameraindex;
  currentCameraPaht = cameraindex == 1 ? cameraPaths2 : cameraPaths;
  currentPos = object().position();
  currentRot = object().rotation();
  index = 0;
  timer = 0;
  f = 1;
  flying = true;
}

void StartCameraAni::fixedUpdate() {
  if (!flying) return;
  const bool anchored = index < 2 && currentCameraPaht[static_cast<size_t>(index)];
  if (anchored) {
    timer += engine::Time::delta() * static_cast<float>(f);
    if (timer < 1) return;
    // The leg is flown: the next starts from its anchor, the second one faster.
    Place(1);
    timer = 0;
    if (index == 0) f = cameraPahtIndex == 1 ? 4 : 2;
    index += 1;
    if (index < 2) return;
  }
  // Both legs flown, or an anchor missing (the flight ends where it is): the run's countdown.
  Land();
}

void StartCameraAni::update() {
  if (!flying) return;
  // Between two physics steps the camera is as far along as the time since the last one.
  const double ahead = world().clock().accumulator * static_cast<double>(f);
  Place(std::min(1.0f, timer + static_cast<float>(ahead)));
}

void StartCameraAni::Place(float t) {
  engine::Object* anchor = index < 2 ? currentCameraPaht[static_cast<size_t>(index)] : nullptr;
  if (!anchor) return;
  // The first leg leaves from where the start camera stood; the second from the first anchor,
  // which rides with the car.
  const engine::Object* from = index == 1 ? currentCameraPaht[0] : nullptr;
  object().setPosition(engine::lerp(from ? from->position() : currentPos, anchor->position(), t));
  object().setRotation(engine::lerp(from ? from->rotation() : currentRot, anchor->rotation(), t));
}

void StartCameraAni::Land() {
  flying = false;
  if (GameMgr::Instance && GameMgr::Instance->GameController) GameMgr::Instance->GameController->StartGame();
  if (cameraObj) cameraObj->setActive(true);
  world().destroy(&object());
}

}  // namespace game
