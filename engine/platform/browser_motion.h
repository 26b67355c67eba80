#pragma once
// The device's tilt as a browser reports it (its devicemotion events): SDL reads no sensors in
// a browser, so there the event pump reads the gravity from here. Only the browser build has it.
#ifdef __EMSCRIPTEN__
#include <optional>

#include "engine/math/math.h"

namespace engine {

// Starts listening to the browser's motion reports (once; later calls do nothing).
void listenToBrowserMotion();
// The latest gravity in the device's axes, in g, pointing down (a phone held upright reads
// (0, -1, 0)); none until the browser has reported one (a desktop's browser never does).
std::optional<Vec3> browserGravity();
// The screen's rotation from the device's natural orientation, as SDL's display orientation.
int browserScreenOrientation();

}  // namespace engine
#endif
