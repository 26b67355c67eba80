/*
 * Works out one step per frame and applies it to each blade, skipping null entries.
 */
#include "game/ui/anim/fengche_ani.h"

#include "engine/core/time.h"

namespace game {

void FengCheAni::update() {
  float step = 50 * engine::Time::delta();
  for (engine::Object* blade : fengche)
    if (blade) blade->rotate(engine::Vec3(0, 0, 1), step);
}

}  // namespace game
