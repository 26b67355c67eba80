#pragma once
// The object tags that collisions and triggers test.
namespace game::Tag {
inline constexpr const char* Player = "Player";    // the player car
inline constexpr const char* AI = "AI";            // a traffic car
inline constexpr const char* Wall = "Wall";        // a road-side barrier
inline constexpr const char* AddTime = "AddTime";  // a time pickup
inline constexpr const char* Police = "Police";    // a police car
}  // namespace game::Tag
