#pragma once
// The endless road: a loop of segments; each time the car reaches a new one, the segment
// furthest behind leaps a whole loop length ahead. Also the lane table of the road.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

class RoadSetting : public engine::Component {
 public:
  static RoadSetting* Instance;

  std::vector<engine::Object*> roads;  // in driving order
  std::vector<float> roadWay;          // world x of each lane's centre, left to right
  float distance = 0;                  // length of the whole loop
  bool b = false;                      // the road runs toward −z

  void SetNextRoad();
  int CurrentRoad() const { return currentRoad; }

  void awake() override;
  void onDestroy() override;

 private:
  int currentRoad = 0;
  engine::Vec3 v{0};
};

}  // namespace game
