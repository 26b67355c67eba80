#pragma once
// The police car's template: a white-and-black saloon with a roof light bar whose blue and red
// beacons turn and flash, a wailing siren, and the lane-scan rig it carries behind it.
#include <memory>

#include "engine/core/prefab.h"

namespace engine {
class AudioClip;
}

namespace game::content {

// Copies of it build a root "PoliceCar" (tag "Police", a kinematic body, a solid box, the
// PoliceCar component with every part set) and, beside it, a root "PoliceLanes" holding one
// ray origin per lane at the lane centres of the race scene's road (or of the standard
// four-lane road when there is none yet).
engine::Prefab policeCarTemplate();

// The siren: a rising and falling wail, 2.4 s, that loops without a click.
std::shared_ptr<engine::AudioClip> sirenClip();

}  // namespace game::content
