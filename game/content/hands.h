#pragma once
// The driver's hands: an object "Hands" (a direct child of the car's root, where the car's
// set-up looks for it) with an Animator of two states. "Steer" keeps both hands on the wheel
// (or the handlebar grips) and, on cars, turns the steering wheel by the float "steer";
// "Shift" carries the right hand to the gear lever and pulls it while the flag "shiftgear" is
// set (on the motorcycle the left hand pulls the clutch instead).
#include "engine/math/math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game::content {

struct HandRig {
  engine::Object* body = nullptr;   // the car's body: the shoulders ride with it
  engine::Object* wheel = nullptr;  // the steering wheel or handlebar the hands hold
  engine::Quat wheelRest{1, 0, 0, 0};  // the wheel's local rotation at rest
  float wheelTurn = 110;            // wheel degrees at full steer; 0 when something else turns it
  engine::Vec3 leftGrip{0}, rightGrip{0};  // on the wheel, in its own frame
  engine::Vec3 leftShoulder{0}, rightShoulder{0};  // in the body's frame
  engine::Object* lever = nullptr;  // the gear lever (null: none)
  engine::Vec3 knob{0};             // the lever's knob, in the lever's frame
  engine::Quat leverRest{1, 0, 0, 0};
  float forearm = 0.32f;            // length of the visible forearm
  engine::Vec4 sleeve{0.16f, 0.2f, 0.3f, 1};
  bool clutch = false;              // the motorcycle: the left hand squeezes a lever
};

// Builds "Hands" under `root` and returns it.
engine::Object* buildHands(engine::World& world, engine::Object* root, const HandRig& rig, int layer);

}  // namespace game::content
