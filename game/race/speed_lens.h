#pragma once
// The cockpit camera's lens widens with speed: at a crawl it has the template's field of view,
// flat out a few degrees more, so the roadside streams past the edges of the view faster the
// faster the car goes (a wide lens is how the genre's best show speed). In the chase view
// just behind the car (view 1) the race rules set the lens themselves (the nitro's widening),
// so there it leaves the lens alone.
#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace game {

class LineCarControl;

class SpeedLens : public engine::Component {
 public:
  LineCarControl* car = nullptr;
  float widenBy = 10;     // degrees more at the car's top speed
  float fromKmh = 60;     // the lens starts widening above this
  float followRate = 3;   // how fast the lens follows, per second

  // The field of view the lens makes for at a speed (km/h) under a top speed.
  float FieldOfViewAt(float kmh, float topKmh) const;
  float BaseFieldOfView() const { return base; }

  void start() override;
  void lateUpdate() override;

 private:
  engine::Camera* camera = nullptr;
  float base = 60;
};

}  // namespace game
