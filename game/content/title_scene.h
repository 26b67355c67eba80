#pragma once
// The "Start" scene's own content: the current car on show on the showroom stand under the
// slowly drifting orbit camera, the title menu over it and the share screen for "MORE" and
// "QUIT". (The scene's boot object is added by the scene registration.)
namespace engine {
class World;
}

namespace game::content {

void buildTitleScene(engine::World& world);
// The current car, built for looking at only (no driving parts, no sound), on the showroom's
// stand or at the origin. Motorcycles show the first car.
void buildDisplayCar(engine::World& world);

}  // namespace game::content
