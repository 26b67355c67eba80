#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace app {

namespace {
// A validator whose message fits on one line, unlike the library's range check.
CLI::Validator nonNegative(const std::string& what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string {
        try {
          size_t used = 0;
          double v = std::stod(value, &used);
          if (used == value.size() && v >= 0) return {};
        } catch (...) {
        }
        return "expected a number of " + what + ", 0 or more, not '" + value + "'";
      },
      "NUMBER >= 0");
}
}  // namespace

Options parseOptions(int argc, char** argv, std::optional<int>& exitCode) {
  Options o;
  CLI::App cli{"Highway: a first-person highway driving game", "highway"};
  cli.add_flag("--headless", o.headless, "run with no window and no sound (fixed-step loop)");
  cli.add_option("--data-dir", o.dataDir, "folder of the saved profile (default: the user's data folder)");
  uint64_t seed = 0;
  auto* seedOpt = cli.add_option("--seed", seed, "seed of the random numbers, for a repeatable run");
  double seconds = 0;
  auto* secondsOpt = cli.add_option("--seconds", seconds, "run the loop this many seconds, then exit")
                         ->check(nonNegative("seconds"));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    exitCode = 0;
    return o;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // One line, naming the option or value.
    for (auto& ch : what)
      if (ch == '\n') ch = ' ';
    std::fprintf(stderr, "highway: %s (see --help)\n", what.c_str());
    exitCode = 2;
    return o;
  }
  if (*seedOpt) o.seed = seed;
  if (*secondsOpt) o.seconds = seconds;
  return o;
}

}  // namespace app
