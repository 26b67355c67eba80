#pragma once
// The race scene "Play" + map id: the map's light, sky and fog; the road loop (RoadSetting with
// its segments and lane table); the GamePlay anchor with the chase anchor of view 2 and the
// overtake sensor; the spawner carrying the spawn points, the recycling volume, the time-pickup
// spawner and the far backdrop; the skid-mark builder; the traffic pool; the driver input; and
// the race screens' components.
namespace engine {
class World;
}

namespace game::content {

inline constexpr int kMapCount = 4;

void buildRaceScene(engine::World& world, int map);

}  // namespace game::content
