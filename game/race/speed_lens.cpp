#include "game/race/speed_lens.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"
#include "game/race/line_car_control.h"

namespace game {

float SpeedLens::FieldOfViewAt(float kmh, float topKmh) const {
  if (topKmh <= fromKmh) return base;
  const float t = engine::clamp01((kmh - fromKmh) / (topKmh - fromKmh));
  return base + widenBy * t * t * (3 - 2 * t);
}

void SpeedLens::start() {
  camera = get<engine::Camera>();
  if (camera) base = camera->fieldOfView;
}

void SpeedLens::lateUpdate() {
  if (!camera || !car) return;
  const GameController* rules = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  if (rules && rules->currentCameraParentIndex == 1) return;  // the rules' own lens
  // The car's own top speed, nitro's lift left out: a burn widens the lens to its most.
  const float top = car->useFull ? car->MaxSpeed - 20 : car->MaxSpeed;
  const float aim = FieldOfViewAt(car->CurrentSpeed, top);
  camera->fieldOfView = engine::lerp(camera->fieldOfView, aim, std::min(1.0f, followRate * engine::Time::delta()));
}

}  // namespace game
