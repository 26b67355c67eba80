#pragma once
// The garage's showroom: a lit stand on a floor in a hall, the stand "CarPos" under
// "CarContainer" where the car page places the current car, the orbit camera (CameraRotate)
// round it with its paint viewpoint, and the wander camera (CameraMove) with its paths.
// The car pages find the stand and the camera by name and kind.
namespace engine {
class World;
}

namespace game::content {

void buildShowroom(engine::World& world);

}  // namespace game::content
