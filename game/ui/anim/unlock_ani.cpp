/*
 * Moves the object up to its grandparent, spins the two halves in opposite directions, then puts
 * it back. Show starts this through unlock and the enabled state, and update clears both at the
 * end.
 */
#include "game/ui/anim/unlock_ani.h"

#include "engine/core/time.h"
#include "game/core/sound_manager.h"

namespace game {

// Recorded once here, because after Show the object's current parent is the grandparent and no
// longer tells where to return.
void UnLockAni::awake() {
  parent = object().parent();
  grandpa = parent ? parent->parent() : nullptr;
}

void UnLockAni::Show() {
  timer = 0;
  unlock = true;
  setEnabled(true);
  if (grandpa) object().setParent(grandpa, true);
  if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::UnlockAni);
}

void UnLockAni::update() {
  if (!unlock) return;
  float dt = engine::Time::delta();
  timer += dt;
  if (image0) image0->rotate(engine::Vec3(0, 0, 1), 180 * dt);
  if (image1) image1->rotate(engine::Vec3(0, 0, 1), -180 * dt);
  if (timer >= 1) {
    setEnabled(false);
    unlock = false;
    if (parent) object().setParent(parent, true);
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio(MusicName::Unlocked);
  }
}

}  // namespace game
