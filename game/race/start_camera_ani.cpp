/*
 * Flies the opening camera over two legs, from where it stands to the first anchor and on to the
 * second, then hands over to the driving camera. StartAni must come first, as update idles until
 * flying is set. At the end update starts the game, switches the driving camera on and destroys
 * this object, so a flight runs once.
 */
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

void StartCameraAni::update() {
  if (!flying) return;
  engine::Object* anchor = index < 2 ? currentCameraPaht[static_cast<size_t>(index)] : nullptr;
  if (!anchor) {
    // A flight with a missing anchor ends where it is.
    index = 2;
  } else {
    engine::Vec3 d = object().position() - anchor->position();
    // The distance is squared, so 0.001 means arrival within about 0.03 units.
    if (glm::dot(d, d) > 0.001f) {
      if (index == 0) {
        object().setPosition(engine::lerp(currentPos, anchor->position(), timer));
        object().setRotation(engine::lerp(currentRot, anchor->rotation(), timer));
      } else {
        engine::Object* a0 = currentCameraPaht[0];
        object().setPosition(engine::lerp(a0->position(), anchor->position(), timer));
        object().setRotation(engine::lerp(a0->rotation(), anchor->rotation(), timer));
      }
      timer += engine::Time::delta() * static_cast<float>(f);
      return;
    }
    timer = 0;
    // timer grows by f per second: the first leg takes about one second, the second half a second,
    // or a quarter for view 1.
    if (index == 0) f = cameraPahtIndex == 1 ? 4 : 2;
    index += 1;
  }
  if (index >= 2) {
    flying = false;
    if (GameMgr::Instance && GameMgr::Instance->GameController) GameMgr::Instance->GameController->StartGame();
    if (cameraObj) cameraObj->setActive(true);
    world().destroy(&object());
    return;
  }
  currentPos = currentCameraPaht[static_cast<size_t>(index - 1)]->position();
  currentRot = currentCameraPaht[static_cast<size_t>(index - 1)]->rotation();
}

}  // namespace game
