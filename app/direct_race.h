#pragma once
// A race started straight from the command line, skipping the menus: the race of --play MAP
// --mode M --car ID, or the recorded run of --replay FILE; and its end-of-run report for
// --json. A replay's report is worked out as the run's was, so the two are the same bytes.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "game/race/over_args.h"

namespace engine {
class World;
}
namespace game {
class RunTape;
}

namespace app {

class DirectRace {
 public:
  explicit DirectRace(const Options& o) : options_(o) {}
  // The race of a recorded run (--replay).
  DirectRace(const Options& o, std::shared_ptr<const game::RunTape> tape);
  // Selects the map, mode and car and loads the race scene (a replay: in the replay viewer
  // when there is a window); the problem when one is unknown.
  std::optional<std::string> begin(engine::World& world);
  // The run has ended: a crash, the timed mode's clock, or --seconds of driving (a replay: as
  // its recording did).
  bool finished(engine::World& world);
  // Whether the run ends with the race (a report asked for, a headless replay), or the game
  // goes on to the game-over screen and what the player chooses there.
  bool endsTheRun() const;
  void printReport(std::FILE* out) const;
  // Where a replay left its recording (empty while it kept to it, and for a --play race).
  std::string divergence() const;
  // The race's scene (a replay's: its tape's map's).
  std::string sceneName() const;

 private:
  bool replayFinished();

  Options options_;
  std::shared_ptr<const game::RunTape> tape_;
  std::optional<double> startedAt_;  // game time when the run started
  double driven_ = 0;
  std::string reason_;
  std::optional<game::OverArgs> record_;
  double endedAt_ = -1;  // real time when the run's record came
  int crashes_ = 0;  // records the game-over screen was handed (the clock's end among them)
};

}  // namespace app
