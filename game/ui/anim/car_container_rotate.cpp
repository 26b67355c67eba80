/*
 * Scales each turn by frame time, so frame rate doesn't change the speed.
 */
#include "game/ui/anim/car_container_rotate.h"

#include "engine/core/time.h"

namespace game {

void CarContainerRotate::update() { object().rotate(engine::Vec3(0, 1, 0), speed * engine::Time::delta()); }

}  // namespace game
