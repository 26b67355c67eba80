/*
 * Hooks up the panel's two answers when it wakes; either one destroys the panel's object, but only
 * the rate button calls RateShowed, so declining leaves that record as it was.
 */
#include "game/screens/race/rate_panel.h"

#include "engine/core/world.h"
#include "game/core/sound_manager.h"
#include "game/profile/player_manager.h"
#include "game/services/game_manager.h"

namespace game {

void RatePanel::awake() {
  if (btnCanel)
    btnCanel->onClick.addListener([this] {
      world().destroy(&object());
      if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::ButtonClick);
    });
  if (btnRate)
    btnRate->onClick.addListener([this] {
      GameManager::RateGame();
      world().destroy(&object());
      if (PlayerManager::Instance) PlayerManager::Instance->RateShowed(true);
    });
}

}  // namespace game
