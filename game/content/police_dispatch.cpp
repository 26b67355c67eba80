/*
 * Polls the race rules each physics step and releases the waiting police car once, then disables
 * itself.
 */
#include "game/content/police_dispatch.h"

#include "game/core/game_mgr.h"
#include "game/race/game_controller.h"
#include "game/race/line_car_control.h"
#include "game/traffic/police_car.h"

namespace game::content {

void PoliceDispatch::fixedUpdate() {
  GameController* rules = GameMgr::Instance ? GameMgr::Instance->GameController : nullptr;
  if (sent || !police || !rules || !rules->start || !rules->lineCarControl) return;
  // Set before enabling, so the car has its target when it wakes.
  police->player = rules->lineCarControl;
  police->setEnabled(true);
  sent = true;
  setEnabled(false);
}

}  // namespace game::content
