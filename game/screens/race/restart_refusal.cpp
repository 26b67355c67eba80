/*
 * Plays the error sound even for a null button; otherwise it also disables the button and relabels
 * its "Text" child if there is one.
 */
#include "game/screens/race/restart_refusal.h"

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"

namespace game {

void RefuseRestart(engine::Button* restart) {
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::error);
  if (!restart) return;
  restart->setInteractable(false);
  if (engine::Object* label = restart->object().find("Text"))
    if (auto* t = label->get<engine::Text>()) t->setText(kNoKeyLabel);
}

}  // namespace game
