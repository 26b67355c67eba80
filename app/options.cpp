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
CLI::Validator wholeAtLeastZero(const std::string& what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string {
        try {
          size_t used = 0;
          long v = std::stol(value, &used);
          if (used == value.size() && v >= 0) return {};
        } catch (...) {
        }
        return "expected " + what + " (a whole number, 0 or more), not '" + value + "'";
      },
      "INT >= 0");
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
  cli.add_flag("--fullscreen", o.fullscreen, "fill the screen");
  cli.add_option("--width", o.width, "window width in pixels")->check(CLI::Range(160, 16384));
  cli.add_option("--height", o.height, "window height in pixels")->check(CLI::Range(120, 16384));
  auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "write the frame shown at --at seconds to this PNG, then exit");
  cli.add_option("--at", o.at, "game time of the --screenshot, seconds")->check(nonNegative("seconds"));
  cli.add_option("--script", o.script, "run a script of clicks, keys, waits and checks against the game")
      ->check(CLI::ExistingFile);
  int map = 0;
  auto* playOpt = cli.add_option("--play", map, "start a race on this map (0 to 3), skipping the menus")
                      ->check(CLI::Range(0, 3));
  cli.add_option("--mode", o.mode, "the race's mode: One, Two, Timer or No")
      ->check(CLI::IsMember({"One", "Two", "Timer", "No"}));
  int car = 0;
  auto* carOpt = cli.add_option("--car", car, "the car of the race, by id")->check(wholeAtLeastZero("a car id"));
  cli.add_flag("--json", o.json, "with --play: print the end-of-run record as one JSON object");
  cli.add_flag("--autopilot", o.autopilot, "with --play: the bot drives (with --seconds, on through crashes)");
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
  if (*playOpt) o.playMap = map;
  if (*carOpt) o.car = car;
  (void)shotOpt;
  if ((o.json || o.autopilot) && !o.playMap) {
    std::fprintf(stderr, "highway: %s: use it with --play (see --help)\n",
                 o.json ? "--json reports a race" : "--autopilot drives a race");
    exitCode = 2;
  }
  return o;
}

}  // namespace app
