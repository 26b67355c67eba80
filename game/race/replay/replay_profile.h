#pragma once
// The profile a replay's race sees: a throwaway one (DemoProfile: a scratch store in memory,
// the player's record rebuilt from it), made to look to the race as the player's did when the
// run began: the run's map, mode and car, the car's upgrade levels and paint, the view it was
// driven from, and what the game-over screen's pop-ups go by (the last run's length, the
// rating request's count and answer, whether cars 3 and 7 were locked). Whatever the replay's
// race earns, scores or reaches lands in the scratch store and goes with it; closing puts the
// player's store, record, cars and settings back as they were.
#include <array>
#include <memory>

#include "engine/math/math.h"
#include "game/race/replay/run_tape.h"

namespace game {

class DemoProfile;

class ReplayProfile {
 public:
  explicit ReplayProfile(const RunSetup& setup);
  ~ReplayProfile();
  ReplayProfile(const ReplayProfile&) = delete;
  ReplayProfile& operator=(const ReplayProfile&) = delete;

 private:
  std::unique_ptr<DemoProfile> demo_;
  int car_ = -1;
  std::array<int, 4> levels_{};
  engine::Vec4 paint_{1};
  bool locked3_ = false, locked7_ = false;
  int cameraType_ = 0;
};

}  // namespace game
