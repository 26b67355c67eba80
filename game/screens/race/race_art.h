#pragma once
// The race screens' own pictures, drawn in code once and shared: the speedometer dial and its
// needle, arrows, pedals, the steering wheel and the countdown's step pictures. The panels,
// discs, rings and icons every screen uses come from the UI kit and are named here as well.
// White pictures are meant to be tinted by their image's colour.
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "game/ui/kit_art.h"

namespace game::race_art {

using kit::SpritePtr;
using kit::panel;
using kit::disc;
using kit::ring;
using kit::Icon;
using kit::icon;

// The dial: a 165° to 10° scale from 0 to `top` km/h, numbers every 30 (every 40 on a scale
// past 180), ticks between, a red zone over its last fifth. kDialSize square; its centre is the
// needle's pivot. DialTop gives the scale that shows a top speed, rounded up to a number.
inline constexpr int kDialSize = 420;
float DialTop(float kmh);
SpritePtr dial(float top = 150);
// The needle, pointing along +x from its hub; the hub sits at kNeedleHub of its width.
inline constexpr float kNeedleHub = 0.08f;
SpritePtr needle();

// A steering arrow button (left or right), coloured.
SpritePtr arrow(bool right);
// The pedals, coloured.
SpritePtr throttlePedal();
SpritePtr brakePedal();
// The steering wheel, its top marked.
SpritePtr steeringWheel();

// The countdown's pictures: index 0 "GO", 1 "1", 2 "2", 3 "3".
std::vector<SpritePtr> countdownSteps();

}  // namespace game::race_art
