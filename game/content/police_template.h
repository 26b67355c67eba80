#pragma once
// The police car's template: a white-and-black saloon with a roof light bar whose blue and red
// beacons turn and flash, a two-tone siren, and the lane-scan rig it carries behind it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"

namespace engine {
class AudioClip;
class Material;
}

namespace game::content {

// Copies of it build a root "PoliceCar" (tag "Police", a kinematic body, a solid box, the
// PoliceCar component with every part set) and, beside it, a root "PoliceLanes" holding one ray origin per lane at the lane
// centres of the race scene's road (or of the standard four-lane road when there is none
// yet). At night its headlights and its beacons light the road around it ("HeadLights",
// "BeaconPools").
engine::Prefab policeCarTemplate(bool night = false);

// The beacons' light on the road: a blue pool and a red one round the police car, each
// flaring as its beacon's reflector sweeps past the front and the back of the car.
class BeaconPools : public engine::Component {
 public:
  engine::Object* blueBeacon = nullptr;
  engine::Object* redBeacon = nullptr;
  std::shared_ptr<engine::Material> bluePool, redPool;
  engine::Vec3 blueColor{0.2f, 0.4f, 1}, redColor{1, 0.15f, 0.1f};

  // How bright a pool is, 0.15 to 1, for its beacon turned `yawDeg` about its up axis.
  static float Flare(float yawDeg);
  void lateUpdate() override;
};

// The siren: a two-tone hi-lo horn, 1.2 s, that loops without a click (sounds/siren).
std::shared_ptr<engine::AudioClip> sirenClip();

}  // namespace game::content
