#pragma once
// The "Garage" scene: the showroom with the current car, and over it either the tabbed garage
// (the top bar; page 0, the home page; page 1, the car, map and mode pages under their sub-tab
// bar; the daily sign-in, the lucky wheel, settings, the message window, the share and
// promotion screens) or the single-screen garage, as the garage layout setting chooses.
// Escape (the back key) closes the topmost dialog or goes back a page; on the home page it
// asks to quit. Enter presses the open dialog's obvious button.
namespace engine {
class World;
}

namespace game::content {

void buildGarageScene(engine::World& world);

}  // namespace game::content
