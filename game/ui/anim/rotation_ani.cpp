/*
 * Scales the spin by frame time, so frame rate doesn't change it.
 */
#include "game/ui/anim/rotation_ani.h"

#include "engine/core/time.h"

namespace game {

void RotationAni::update() { object().rotate(engine::Vec3(0, 0, 1), 180 * engine::Time::delta()); }

}  // namespace game
