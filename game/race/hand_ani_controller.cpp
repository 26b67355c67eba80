/*
 * Turns the car's steering, gear changes and knocks into animator parameters, in two independent
 * variants. HandAniController takes part in the gear change: LineCarControl calls ChangeGear(),
 * and the countdown in fixedUpdate() later sets changeGearing on the car. SofiedriveController
 * only watches the car and its rigidbody and never writes back to them.
 */
#include "game/race/hand_ani_controller.h"

#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "game/core/sound_manager.h"
#include "game/race/line_car_control.h"

namespace game {

void HandAniController::awake() {
  carController = get<LineCarControl>();
  if (!animator) animator = object().getInChildren<engine::Animator>(true);
}

void HandAniController::ChangeGear() {
  if (animator) animator->setBool(driverShiftingGearParameter, true);
  // Counts down from 1 to below 0.75, about a quarter of a second: 13 steps at 0.02 s each.
  gearInput = 1;
  b = true;
}

void HandAniController::update() {
  const float dt = engine::Time::delta();
  if (carController) steerInput = engine::lerp(steerInput, carController->steerInput, 5 * dt);
  if (animator) animator->setFloat(driverSteeringParameter, steerInput);
}

void HandAniController::fixedUpdate() {
  // The reach for the lever is timed in physics steps: the gear change it lets go of changes
  // the car's pull, so it falls on the same step however the frames fell.
  if (!b) return;
  gearInput -= engine::Time::delta();
  if (gearInput < 0.75f) {
    // The hand is on the lever: the body bounce of the shift begins.
    if (animator) animator->setBool(driverShiftingGearParameter, false);
    b = false;
    // GearBounce() waits for this flag, and clears changeGear when it ends; without it the car
    // would select no further gear.
    if (carController) carController->changeGearing = true;
    if (SoundManager::Instance) SoundManager::Instance->PlayAudio("gear");
  }
}

void SofiedriveController::awake() {
  carController = get<LineCarControl>();
  carRigid = get<engine::Rigidbody>();
  if (!animator) animator = object().getInChildren<engine::Animator>(true);
}

void SofiedriveController::update() {
  const float dt = engine::Time::delta();
  if (carController) steerInput = engine::lerp(steerInput, carController->steerInput, 5 * dt);
  // Signed speed along the car's nose, negative when it rolls backwards.
  if (carRigid) directionInput = glm::dot(engine::PhysicsWorld::of(world()).observedVelocity(carRigid), object().forward());
  impactInput = std::clamp(impactInput - 5 * dt, 0.0f, 1.0f);
  // Between -2 and -1 the flag keeps its last value, so a speed hovering near one limit does not
  // make it flicker.
  if (directionInput <= -2) reversing = true;
  if (directionInput > -1) reversing = false;
  // Held at 1 during the change, then drained at 5 per second, so the flag outlasts it by about
  // 0.1 s.
  if (carController && carController->changeGear)
    gearInput = 1;
  else
    gearInput = std::clamp(gearInput - 5 * dt, 0.0f, 1.0f);
  if (!animator) return;
  animator->setBool(driverReversingParameter, reversing);
  animator->setBool(driverDangerParameter, impactInput > 0.5f);
  animator->setBool(driverShiftingGearParameter, gearInput > 0.5f);
  animator->setFloat(driverSteeringParameter, steerInput);
}

void SofiedriveController::onCollisionEnter(const engine::Collision& c) {
  // A new hit refills the value to 1 rather than adding to it; update() drops it to 0.5 in about
  // 0.1 s, which ends the danger pose.
  if (glm::length(c.relativeVelocity) >= 2.5f) impactInput = 1;
}

}  // namespace game
