#pragma once
// Registers every scene of the game with the world: "Start" (the title menu), "Garage",
// "Play0".."Play3", and the developer's race picker "Picker"; and the recorder of its races.
namespace engine {
class World;
}

namespace game::content {

void registerScenes(engine::World& world);
// The first scene's boot object (GameContext with the sound service and the real-time clock)
// and the privacy consent dialog that the first scene asks with.
void buildBootObject(engine::World& world);

}  // namespace game::content
