#pragma once
// The race screens' pictures, drawn in code once and shared: the speedometer dial and its
// needle, buttons and icons, arrows, pedals, the steering wheel, panels and the countdown's
// step pictures. White pictures are meant to be tinted by their image's colour.
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"

namespace game::race_art {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// The dial: a 165° to 10° scale from 0 to `top` km/h, numbers every 30 (every 40 on a scale
// past 180), ticks between, a red zone over its last fifth. kDialSize square; its centre is the
// needle's pivot. DialTop gives the scale that shows a top speed, rounded up to a number.
inline constexpr int kDialSize = 420;
float DialTop(float kmh);
SpritePtr dial(float top = 150);
// The needle, pointing along +x from its hub; the hub sits at kNeedleHub of its width.
inline constexpr float kNeedleHub = 0.08f;
SpritePtr needle();

// A white rounded rectangle for panels, rows and badges (sliced: 20-pixel borders).
SpritePtr panel();
// A white disc with a darker rim, for round buttons and badges.
SpritePtr disc();
// A white ring (radial fills: the combo window, the continue countdown).
SpritePtr ring();
// A steering arrow button (left or right), coloured.
SpritePtr arrow(bool right);
// The pedals, coloured.
SpritePtr throttlePedal();
SpritePtr brakePedal();
// The steering wheel, its top marked.
SpritePtr steeringWheel();

// White icons (96 square).
enum class Icon { Pause, Camera, Horn, Nitro, Clock, Video, Chevron, Close };
SpritePtr icon(Icon which);

// The countdown's pictures: index 0 "GO", 1 "1", 2 "2", 3 "3".
std::vector<SpritePtr> countdownSteps();

}  // namespace game::race_art
