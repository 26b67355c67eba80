#pragma once
// A car's cockpit as the driver sees it: the inside of the shell, the dashboard with the
// speedometer and rev counter and their needles, the steering wheel, the gear lever, the seats,
// the rear-view mirror, and the driver's hands.
#include "engine/math/math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::content {

struct CockpitParts {
  engine::Object* speedPointer = nullptr;   // rests at 180 degrees: 0 km/h
  engine::Object* gearPointer = nullptr;    // rests at 131 degrees: no revs
  engine::Object* steeringWheel = nullptr;
  engine::Object* gearLever = nullptr;
  engine::Object* hands = nullptr;          // "Hands", a child of the root
  engine::Object* backCamera = nullptr;     // the mirror
};

// The speedometer needle's rest angle and the rev needle's, as the dial marks expect them.
inline constexpr float kSpeedNeedleRest = 180.0f;
inline constexpr float kRevNeedleRest = 131.0f;

// Builds car `id`'s cockpit inside `body` (the hands under `root`); the speedometer is marked
// up to `maxSpeed` km/h.
CockpitParts buildCockpit(engine::World& world, engine::Object* root, engine::Object* body, int id, float maxSpeed,
                          float farClip);

// The dashboard dials of one car, drawn on a quad pair (shared by the motorcycle's cockpit):
// returns the needles under `parent`, whose frame faces the rider.
struct DialPair {
  engine::Object* speed = nullptr;
  engine::Object* revs = nullptr;
};
DialPair buildDials(engine::World& world, engine::Object* parent, float radius, float spacing, float maxSpeed,
                    const engine::Vec3& accent);

}  // namespace game::content
