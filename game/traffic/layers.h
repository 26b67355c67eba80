#pragma once
// The layers traffic looks at. The police car's lane rays test layers 2, 10 and 13 (its mask
// 9220), so traffic templates put their cars on Traffic and the player car template goes on
// Player for the police to see them; Obstacle is for anything else that should block a lane.
// The police car itself stays off all three, or its own lane would always look blocked.
namespace game::Layer {
inline constexpr int Obstacle = 2;
inline constexpr int Traffic = 10;
inline constexpr int Player = 13;
}  // namespace game::Layer
