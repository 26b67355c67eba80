#pragma once
// The race's screens, built in code: the heads-up display (read-outs and driving controls with
// its three control layouts), the pause screen with its countdown, first-time tips and the
// first-run reminder, and the game-over screen with its crash box, results box, rating request
// and car offers. Laid out for a landscape phone on a 1280x720 reference canvas: read-outs along
// the top, the speedometer bottom-centre, big touch targets in the bottom corners.
//
// A race scene calls buildRaceScreens once while it is built; the screens find the race's
// services (the rules, the driver input, the profile) through their instances when they run.
#include "engine/core/world.h"

namespace game {

// Creates the screens' canvases under one root object and returns it.
engine::Object* buildRaceScreens(engine::World& world);

}  // namespace game
