#pragma once
// The bare four-lane road the traffic tests and benchmarks drive on, in place of a map: the
// lane table and a barrier on each side, the spawn points ahead of the player with the recycling
// volume behind, and a traffic car with every part the AI moves (no art).
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "game/traffic/car_ai.h"

namespace test_support {

// The lane centres, left to right, as the game's maps have them.
inline const std::vector<float> kLanes = {-5.25f, -1.75f, 1.75f, 5.25f};

// A traffic car on the traffic layer: nose ray point, brake and indicator glows, wheel sets;
// 1.6 m wide, so that a car at a lane centre clears the player between lanes.
engine::Prefab trafficCar(game::AIType type, std::string name);

// "Road" with the lane table (RoadSetting) and a barrier (tag "Wall") at each edge, `length`
// metres long from a quarter of it behind z = 0.
engine::Object* addRoad(engine::World& w, float length);

// Under `spawner`: a spawn point in each lane 120 m ahead and the volume 30 m behind that hands
// passed cars back to the pool.
void addSpawnPoints(engine::World& w, engine::Object* spawner);

}  // namespace test_support
