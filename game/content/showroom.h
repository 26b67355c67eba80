#pragma once
// The garage's showroom: a dim hall with a lit turntable stand. The stand "CarPos" (under the
// turning "Turntable" of "CarContainer") is where the car page places the current car; the
// orbit camera "ShowroomCamera" (CameraRotate) looks at it with its paint viewpoint
// "PaintView"; the wander camera "WanderCamera" (CameraMove, inactive) flies its paths round
// it. The car pages find the stand and the cameras by name and kind.
namespace engine {
class World;
}

namespace game::content {

// Names the garage's pages look up.
inline constexpr const char* kShowroomCarContainer = "CarContainer";
inline constexpr const char* kShowroomStand = "CarPos";

void buildShowroom(engine::World& world);

}  // namespace game::content
