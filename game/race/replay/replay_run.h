#pragma once
// A recorded run being replayed: the tape's race on the replay profile, with the playback
// driving it, whether someone watches it (the replay viewer) or it is re-driven headless for
// its end-of-run record. It lives on an object of its own that outlasts the race scene, so a
// seek back loads the race again from its start, and it goes when the replay is left.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/race/replay/run_tape.h"

namespace engine {
class World;
}

namespace game {

class ReplayProfile;
class RunPlayback;

class ReplayRun : public engine::Component {
 public:
  // Whether this game can drive the tape: its map and car exist, the car's levels are the
  // car's, and its figures at those levels are the ones the run was driven with. The problem
  // (one line) when not.
  static std::optional<std::string> Check(engine::World& world, const RunTape& tape);
  // Starts the tape's race; null, with the problem, when the tape cannot be played here.
  static ReplayRun* Begin(engine::World& world, std::shared_ptr<const RunTape> tape, std::string* problem = nullptr);
  // The replay under way (null when none).
  static ReplayRun* Current();

  RunPlayback& Playback() { return *playback_; }
  const RunTape& Tape() const;
  // The race again from its first step.
  void Restart();
  // Back to the player's own profile, normal speed, and the scene `scene`.
  void Finish(const std::string& scene);

  void onDestroy() override;

 private:
  void Close();

  static inline ReplayRun* current_ = nullptr;
  std::unique_ptr<ReplayProfile> profile_;
  std::unique_ptr<RunPlayback> playback_;
};

}  // namespace game
