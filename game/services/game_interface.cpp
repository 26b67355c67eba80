/*
 * Holds the installed reward receiver as a plain, non-owning pointer.
 */
#include "game/services/game_interface.h"

namespace game {

GameInterface* GameInterface::gameInterface = nullptr;

void GameInterface::SetInterface(GameInterface* instance) { gameInterface = instance; }

}  // namespace game
