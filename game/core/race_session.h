#pragma once
// The race scene under way, as the services below the race reach it without knowing it: the
// race service (GameMgr) forwards the physics and camera steps to it, has it fill the traffic
// pool and apply the stored controls again after a restart, and the boot continues its run
// after a rewarded video. The race scene's anchor implements it and is `current` for as long as
// it exists; outside a race scene there is none, and nothing is forwarded.
namespace game {

class RaceSession {
 public:
  static inline RaceSession* current = nullptr;

  // The run's rules: their physics step and their camera step.
  virtual void StepRules() = 0;
  virtual void StepCamera() = 0;
  // Fills the traffic pool from the boot's traffic templates, at most `cars` on the road.
  virtual void FillTrafficPool(int cars) = 0;
  // The pause screen applies the stored control type to the driver input.
  virtual void ApplyStoredControls() = 0;
  // The run goes on after its crash (a rewarded video's reward).
  virtual void ContinueRun() = 0;

 protected:
  ~RaceSession() = default;
};

}  // namespace game
