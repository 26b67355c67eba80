#pragma once
// The rear-view mirror: a camera looking backwards that draws into a small picture, shown on
// the mirror glass the driver sees (flipped left to right, as a mirror shows it). The object
// returned holds both, so the mirror setting hides the glass and stops the camera together.
#include "engine/math/math.h"
#include "game/traffic/layers.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::content {

// Layer of the player's own car: the mirror camera leaves it out, so it sees the road behind
// through the car; the police car's lane rays see it there.
inline constexpr int kPlayerCarLayer = Layer::Player;

// A mirror `size` (width, height) at `pos` in `parent`'s frame, its glass facing the driver
// (turned by `yawDeg` toward them). Returns the mirror object (the car's backCamera).
engine::Object* buildMirror(engine::World& world, engine::Object* parent, const engine::Vec3& pos, const engine::Vec2& size,
                            float yawDeg, float farClip);

}  // namespace game::content
