#pragma once
// The highway's measurements, shared by the road, the roadside and the race scene: a loop of
// equal segments along +z, four lanes with the centre line at x = 0 (in the two-way mode the
// oncoming carriageway is the left half, x < -1), barriers at both edges.
#include <array>

namespace game::content {

inline constexpr int kSegmentCount = 10;
inline constexpr float kSegmentLength = 48;  // four lane-dash periods
inline constexpr float kLoopLength = kSegmentCount * kSegmentLength;
inline constexpr float kLaneWidth = 3.5f;
// Lane centres, left to right (the race's lane table).
inline constexpr std::array<float, 4> kLanes = {-5.25f, -1.75f, 1.75f, 5.25f};
inline constexpr float kRoadHalfWidth = 8.5f;  // asphalt, shoulders included
inline constexpr float kBarrierX = 9.1f;       // the barriers' centre lines
inline constexpr float kRoadsideEnd = 95;      // the detailed roadside reaches this far out
// Where the run starts: the right carriageway's inner lane, in the third segment (so two
// segments of road lie behind the car when the loop first moves).
inline constexpr float kStartX = kLanes[2];
inline constexpr float kStartZ = 8;
inline constexpr float kRoadStartZ = -2 * kSegmentLength;
// The layer of the road loop's triggers, which only the player car moves on: traffic never
// meets them (see buildRaceScene), so traffic crossing a segment's end costs nothing.
inline constexpr int kRoadTriggerLayer = 12;

}  // namespace game::content
