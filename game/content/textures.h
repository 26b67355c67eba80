#pragma once
// Pictures generated in code for the game's procedural art: road surfaces with their lane
// paint, ground, building facades, soft glows and shadows, and the dashboard dials.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace game::content::tex {

// The road across its whole width (x from -kRoadHalfWidth to +kRoadHalfWidth, u 0..1) and
// one dash period along it (v 0..1 over kDashPeriod metres): asphalt, edge lines, dashed lane
// lines, and at x = 0 a dashed line or, for the two-way road, a double solid line.
inline constexpr float kRoadHalfWidth = 8.5f;
inline constexpr float kDashPeriod = 12.0f;
std::shared_ptr<engine::Texture> road(bool twoWay, const engine::Vec3& asphalt, const engine::Vec3& paint);

// A tiling ground texture: `base` mottled by noise of strength `variation`, with `speckle`
// dots (grass blades, pebbles, sparkles) of the given colour.
std::shared_ptr<engine::Texture> ground(const engine::Vec3& base, float variation, const engine::Vec3& speckle,
                                        float speckleAmount, uint32_t seed);

// A facade of 4 x 4 windows per tile on a wall colour; `litShare` of the windows glow in
// warm or cool light (night), the rest are dark glass.
std::shared_ptr<engine::Texture> windows(const engine::Vec3& wall, float litShare, uint32_t seed);

// A soft round spot, white, fading to transparent at the edge (glows, lamp halos).
std::shared_ptr<engine::Texture> radialGlow();
// A soft dark blot for blob shadows.
std::shared_ptr<engine::Texture> shadowBlob();
// A headlight beam: bright at v = 0, fading toward v = 1 and toward both sides.
std::shared_ptr<engine::Texture> beam();
// A door mirror's glass as the driver glimpses it: sky over the road behind, a lane line, a
// bright streak of light across (no camera behind it: a reflection's look, not its picture),
// in the colours of the place it reflects. The default is a clear day on a country road.
struct MirrorLook {
  engine::Vec3 skyTop{0.62f, 0.74f, 0.9f};
  engine::Vec3 skyLow{0.86f, 0.9f, 0.94f};
  engine::Vec3 road{0.36f, 0.37f, 0.4f};
  engine::Vec3 verge{0.42f, 0.5f, 0.36f};
  float light = 1;  // how bright the scene behind is: the lane line and the sheen with it
};
std::shared_ptr<engine::Texture> mirrorGlass(const MirrorLook& look = {});

// The two dials of a dashboard side by side (u 0..0.5 the speedometer, 0.5..1 the rev
// counter). The marks follow the needles: the speedometer from 0 km/h at 180 degrees to
// `maxSpeed` at 0 degrees (clockwise), the rev counter from 0 at 131 degrees to 8000 rpm at
// -39 degrees. Angles are counter-clockwise from the dial's right as the driver sees it.
std::shared_ptr<engine::Texture> dials(float maxSpeed, const engine::Vec3& face, const engine::Vec3& marks,
                                       const engine::Vec3& accent);

inline constexpr float kSpeedZeroDeg = 180.0f;
inline constexpr float kSpeedSweepDeg = 180.0f;
inline constexpr float kRevZeroDeg = 131.0f;
inline constexpr float kRevSweepDeg = 170.0f;  // 131 - 34 x 5 = -39 at the top of fifth gear

}  // namespace game::content::tex
