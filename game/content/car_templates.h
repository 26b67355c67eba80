#pragma once
// The player-car templates, one per car id 0-9: the body in the car's paint, the cockpit with
// its dials, wheel, hands and mirror, the lights, the camera rig with its view anchors and the
// opening flight, the skid wheels and near-contact sensors, the engine sound, the rigid body,
// and LineCarControl with every reference wired.
#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "game/content/textures.h"

namespace game::content {

// Car id's template; copies are built fresh (meshes shared, paint and mirror picture their own).
engine::Prefab carTemplate(int id);
std::vector<engine::Prefab> carTemplates();
// The body colour a car has when never repainted.
engine::Vec4 carTemplateColor(int id);

// Placement of the template's camera anchors, in the car's frame: view 0 the driver's eye,
// view 1 just behind and above the car, view 3 a high chase.
engine::Vec3 driverEye(int id);
inline const engine::Vec3 kChaseView(0, 2.05f, -5.6f);
// In a car the driver's view sits this far up and forward of the seat's eye point (which the
// cockpit is built round) and looks this many degrees down the road.
inline const engine::Vec3 kDriverEyeLift(0, 0.08f, 0.06f);
inline constexpr float kDriverEyePitch = 5.0f;
inline const engine::Vec3 kHighChaseView(0, 4.4f, -9.5f);

// What the door mirrors of every player car reflect from now on: the race scene sets its map's
// sky and road (a night road shows dark glass), the showroom the default day.
void setDoorMirrorLook(const tex::MirrorLook& look);

// The far clip of the car's cameras (the race scenes fit their fog and scenery to it).
inline constexpr float kCarCameraFar = 420;

}  // namespace game::content
