#pragma once
// The platform services' components, each on a root object of its own that survives scene
// changes: "Ads" (the ad network's listener), "AndroidRecMsg" (the host side's messages) and
// "SdkGameServices" (sign-in and leaderboards). The boot builds them once per program.
namespace engine {
class World;
}

namespace game {

void BuildServiceObjects(engine::World& world);

}  // namespace game
