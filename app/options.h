#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string dataDir;               // empty: the user's data folder
  std::optional<uint64_t> seed;      // none: from the clock
  std::optional<double> seconds;     // run that long, then exit 0
};

// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`; on a bad
// option or value prints one line naming it and returns 2. Otherwise exitCode stays empty.
Options parseOptions(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace app
