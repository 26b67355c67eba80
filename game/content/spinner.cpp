/*
 * Turns the object by degreesPerSecond times frame time, whatever the frame rate.
 */
#include "game/content/spinner.h"

#include "engine/core/time.h"

namespace game::content {

void Spinner::update() { object().rotate(engine::Vec3(0, 1, 0), degreesPerSecond * engine::Time::delta(), engine::Space::Self); }

}  // namespace game::content
