#pragma once
// The small trigger volumes of the road and the car: overtakes, near-contact markers, the
// recycling volume, the road loop and the timed mode's add-time zones.
#include "engine/core/component.h"
#include "engine/core/weak.h"

namespace game {

// The overtake sensor above the player car: a traffic car leaving it has been overtaken.
class TriggerScore : public engine::Component {
 public:
  void onTriggerExit(engine::Collider& other) override;
};

// A near-contact sensor of the player car: shows its marker while something is close.
class TriggerStar : public engine::Component {
 public:
  engine::Object* go = nullptr;  // the marker
  void awake() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  // What showed the marker: a car taken off the road inside the volume reports no leaving,
  // and its marker would hang over the road.
  engine::Weak<engine::Object> shownBy_;
};

// The volume behind the car where passed traffic and pickups are taken off the road.
class TriggerHideCar : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

// On each road segment: the player car arriving moves the oldest segment to the front.
class TriggerNextRoad : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

// A time pickup of the timed mode: the clock gains time while the car is inside.
class AddTime : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  // Left 50 m behind, it goes (each physics step: the next one's placement waits on it).
  void fixedUpdate() override;
};

}  // namespace game
