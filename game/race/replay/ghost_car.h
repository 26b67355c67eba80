#pragma once
// The ghost of the player's best run: in the Timer and One modes, with the ghost setting on,
// the best run kept for this map and mode drives beside the player as a translucent copy of
// the player's car, along the path its car drove, in its own lane of time: its clock is the
// physics steps since the player's run started, so it keeps pace however the frames fall and
// waits while the game is frozen. It has no collider: traffic never sees it and it touches
// nothing. Not in a replay, nor in the title's demo race.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/race/replay/run_tape.h"

namespace game {

class GhostCar : public engine::Component {
 public:
  // The ghost's look: a pale blue, three parts see-through.
  static constexpr float kAlpha = 0.35f;

  // Whether a race in this mode has a ghost: the Timer and One modes, the setting on, the
  // player's own run (not a replay, not the demo).
  static bool Wanted(int mode);

  void start() override;
  void fixedUpdate() override;
  void update() override;

  // Where the ghost is `steps` (fractional) steps after the run's start, in the path's own
  // terms (x across the road, z along it from the start line); nothing after its path ends.
  std::optional<engine::Vec2> At(double steps) const;
  bool Shown() const { return body_ && body_->activeSelf(); }

 private:
  void Build();

  std::optional<RunTape> best_;
  engine::Object* body_ = nullptr;
  bool started_ = false;
  uint64_t startStep_ = 0;
  float startZ_ = 0;
};

}  // namespace game
