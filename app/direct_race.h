#pragma once
// A race started straight from the command line (--play MAP --mode M --car ID), skipping the
// menus, and its end-of-run report for --json.
#include <cstdio>
#include <optional>
#include <string>

#include "app/options.h"
#include "game/race/over_args.h"

namespace engine {
class World;
}

namespace app {

class DirectRace {
 public:
  explicit DirectRace(const Options& o) : options_(o) {}
  // Selects the map, mode and car and loads the race scene; the problem when one is unknown.
  std::optional<std::string> begin(engine::World& world);
  // The run has ended: a crash, the timed mode's clock, or --seconds of driving.
  bool finished(engine::World& world);
  void printReport(std::FILE* out) const;
  // The race's scene.
  std::string sceneName() const { return "Play" + std::to_string(options_.playMap.value_or(0)); }

 private:
  Options options_;
  std::optional<double> startedAt_;  // game time when the run started
  double driven_ = 0;
  std::string reason_;
  std::optional<game::OverArgs> record_;
  double endedAt_ = -1;
  int crashes_ = 0;  // records the game-over screen was handed (the clock's end among them)
};

}  // namespace app
