#pragma once
// The developer's race picker (--picker): a small showroom and a panel to pick a map, a mode
// and a car and start a race, skipping the menus.
namespace engine {
class World;
}

namespace game::content {

void buildShowcase(engine::World& world);

}  // namespace game::content
