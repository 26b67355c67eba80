#pragma once
// The driver's hands on the wheel and the gear lever, through an animation player with a
// float "steer" and a flag "shiftgear". The hand reaching the lever releases the body bounce of
// a gear change (timed in physics steps: the change is the driving model's). SofiedriveController is the variant for
// templates with a full driver figure.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

namespace game {

class LineCarControl;

class HandAniController : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  float steerInput = 0;

  void ChangeGear();
  bool Shifting() const { return b; }

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  LineCarControl* carController = nullptr;
  std::string driverSteeringParameter = "steer";
  std::string driverShiftingGearParameter = "shiftgear";
  float gearInput = 0;
  bool b = false;
};

class SofiedriveController : public engine::Component {
 public:
  engine::Animator* animator = nullptr;
  std::string driverSteeringParameter = "steer";
  std::string driverShiftingGearParameter = "shifting";
  std::string driverDangerParameter = "danger";
  std::string driverReversingParameter = "reversing";
  float steerInput = 0;
  float directionInput = 0;
  float impactInput = 0;
  float gearInput = 0;
  bool reversing = false;

  void awake() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& c) override;

 private:
  LineCarControl* carController = nullptr;
  engine::Rigidbody* carRigid = nullptr;
};

}  // namespace game
