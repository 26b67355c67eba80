/*
 * Decides whether the current car and map may race, and takes the key that mode No costs.
 */
#include "game/profile/run_entry.h"

#include "game/profile/car_manager.h"
#include "game/profile/map_manager.h"
#include "game/profile/player_manager.h"

namespace game {

RunRefusal RunEntry::Check() {
  const CarManager* cars = CarManager::Instance;
  const MapManager* maps = MapManager::Instance;
  if (cars && cars->currentCar && cars->currentCar->Locked()) return RunRefusal::CarLocked;
  // Without a map there is nothing to refuse or charge for, so the run is allowed.
  if (!maps || !maps->currentMap) return RunRefusal::None;
  if (maps->currentMap->Locked()) return RunRefusal::MapLocked;
  if (maps->currentMap->type == ModeType::No && (!PlayerManager::Instance || PlayerManager::Instance->Tickets() < kNoModeKeys))
    return RunRefusal::NoKey;
  return RunRefusal::None;
}

RunRefusal RunEntry::Pay() {
  RunRefusal r = Check();
  if (r != RunRefusal::None) return r;
  const MapManager* maps = MapManager::Instance;
  // Check has already proved that PlayerManager exists for mode No, so the call below needs no
  // null test.
  if (maps && maps->currentMap && maps->currentMap->type == ModeType::No &&
      !PlayerManager::Instance->GetTickets(kNoModeKeys))
    return RunRefusal::NoKey;
  return RunRefusal::None;
}

RunRefusal RunEntry::PayFromGarage() {
  // Cleared before paying, so the mark is gone even when the run is refused.
  developerRun = false;
  return Pay();
}

RunRefusal RunEntry::PayRestart() { return developerRun ? RunRefusal::None : Pay(); }

}  // namespace game
