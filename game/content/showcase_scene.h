#pragma once
// The opening scene's showroom and race picker (until the title menu and the garage exist).
namespace engine {
class World;
}

namespace game::content {

void buildShowcase(engine::World& world);

}  // namespace game::content
