/*
 * Polls until the player's car and its control exist, switches the light on if it is inactive,
 * then stops, so later changes to the light stand.
 */
#include "game/content/headlights_on.h"

#include "game/race/game_play.h"
#include "game/race/line_car_control.h"

namespace game::content {

void HeadlightsOn::update() {
  if (done) return;
  engine::Object* car = GamePlay::Instance ? GamePlay::Instance->car() : nullptr;
  auto* control = car ? car->get<LineCarControl>() : nullptr;
  if (!control) return;
  if (control->fontLight && !control->fontLight->activeSelf()) control->OpenOrCloseFontLight(0);
  done = true;
  setEnabled(false);
}

}  // namespace game::content
