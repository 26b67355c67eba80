/*
 * Turns argv into Options in three stages: the options are declared with their checks, the library
 * parses into o and a few locals, and combinations that cannot work together are refused. The
 * checks written here return empty text for a good value and a message for a bad one. A set
 * exitCode tells the caller to leave with it, whatever the returned Options hold; on success it
 * stays untouched.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "app/printable.h"

namespace app {

namespace {
using Check = CommandLine::Check;

// Checks whose messages fit on one line, unlike the library's range check.
// A time from 0 to `most` seconds: not negative, not infinite, not NaN, not a run without end.
Check seconds(double most) {
  return Check(
      [most](std::string& value) -> std::string {
        try {
          size_t used = 0;
          double v = std::stod(value, &used);
          // The whole text must be used up, so '12abc' fails after 2 of its 5 characters. NaN
          // fails the comparisons and infinity the upper one. Text that stod cannot read, or a
          // number too large for it, throws and ends at the same message through the catch.
          if (used == value.size() && v >= 0 && v <= most) return {};
        } catch (...) {
        }
        return "expected a number of seconds from 0 to " + std::to_string(static_cast<long long>(most)) + ", not '" +
               value + "'";
      },
      "SECONDS");
}
// A seed: a whole number from 0 to 2^64-1 written in decimal (no sign, nothing that would wrap).
Check seedValue() {
  return Check(
      [](std::string& value) -> std::string {
        uint64_t v = 0;
        // For an unsigned type from_chars takes no sign and no leading space, and it reports
        // overflow instead of wrapping: '-1' and '18446744073709551616' are both refused. Stopping
        // short of the end means trailing characters, as in '12x'.
        auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (!value.empty() && err == std::errc() && end == value.data() + value.size()) return {};
        return "expected a seed from 0 to 18446744073709551615, not '" + value + "'";
      },
      "SEED");
}
// A render scale: "auto", or a fraction of the screen from 0.5 to 1.
Check renderScaleValue() {
  return Check(
      [](std::string& value) -> std::string {
        // The word is accepted before the number test, since stod would throw on it. Both limits
        // belong to the range: 0.5 and 1 pass, 0.49 does not.
        if (value == "auto") return {};
        try {
          size_t used = 0;
          double v = std::stod(value, &used);
          if (used == value.size() && v >= 0.5 && v <= 1.0) return {};
        } catch (...) {
        }
        return "expected a render scale from 0.5 to 1 or 'auto', not '" + value + "'";
      },
      "SCALE");
}
Check wholeAtLeastZero(const std::string& what) {
  // The lambda holds its own copy of the text because it runs during the parse, after this
  // function has returned. There is no upper limit here: DirectRace::begin compares the id with
  // the number of cars once it has the list.
  return Check(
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
  CommandLine cli{"Highway: a first-person highway driving game", "highway"};
  cli.flag("--headless", o.headless, "run with no window and no sound (fixed-step loop)");
  cli.option("--data-dir", o.dataDir, "folder of the saved profile (default: the user's data folder)");
  // --seed, --seconds, --play and --car are read into plain locals and copied to the optional
  // fields only if given, so --seed 0 stays distinct from no seed at all.
  uint64_t seed = 0;
  auto seedOpt = cli.option("--seed", seed, "seed of the random numbers, for a repeatable run").check(seedValue());
  double secondsValue = 0;
  auto secondsOpt = cli.option("--seconds", secondsValue, "run the loop this many seconds, then exit")
                        .check(seconds(Options::MaxSeconds));
  cli.flag("--fullscreen", o.fullscreen, "fill the screen");
  cli.option("--width", o.width, "window width in pixels").check(Check::range(160, 16384));
  cli.option("--height", o.height, "window height in pixels").check(Check::range(120, 16384));
  auto shotOpt = cli.option("--screenshot", o.screenshot, "write the frame shown at --at seconds to this PNG, then exit");
  // With needs(), --at without --screenshot is refused by the parser, as there would be no picture
  // to time.
  cli.option("--at", o.at, "game time of the --screenshot, seconds").check(seconds(Options::MaxShotAt)).needs(shotOpt);
  cli.flag("--gles", o.gles, "draw on an OpenGL ES 3.0 context, as on phones");
  cli.flag("--stats", o.stats, "print frame-time percentiles (milliseconds) on stderr at exit");
  cli.option("--render-scale", o.renderScale,
             "draw the 3D picture at this fraction of the screen's size (0.5 to 1) or 'auto' (default: the setting)")
      .check(renderScaleValue());
  cli.option("--dynamic-resolution", o.dynamicResolution,
             "draw the 3D picture smaller while frames are too slow: on, off or auto (default: the setting)")
      .check(Check::oneOf({"on", "off", "auto"}));
  cli.option("--script", o.script, "run a script of clicks, keys, waits and checks against the game")
      .check(Check::existingFile());
  cli.flag("--picker", o.picker, "open on the developer's race picker instead of the title menu");
  cli.option("--garage", o.garage, "the garage's layout for this run: tabbed or single (default: the setting)")
      .check(Check::oneOf({"tabbed", "single"}));
  int map = 0;
  auto playOpt =
      cli.option("--play", map, "start a race on this map (0 to 3), skipping the menus").check(Check::range(0, 3));
  cli.option("--mode", o.mode, "the race's mode: One, Two, Timer or No")
      .check(Check::oneOf({"One", "Two", "Timer", "No"}))
      .needs(playOpt);
  int car = 0;
  auto carOpt =
      cli.option("--car", car, "the car of the race, by id").check(wholeAtLeastZero("a car id")).needs(playOpt);
  // There is no needs() here because --replay serves as well as --play; that either-or is tested
  // after the parse.
  cli.flag("--json", o.json, "with --play: print the end-of-run record as one JSON object");
  cli.flag("--autopilot", o.autopilot, "with --play: the bot drives (with --seconds, on through crashes)")
      .needs(playOpt);
  auto replayOpt = cli.option("--replay", o.replay,
                              "play a recorded run (with --headless: re-drive it; --json prints its end-of-run record)")
                       .check(Check::existingFile());
  cli.option("--ads", o.ads,
             "the desktop ad network: ready (served and paced as a real network), none (no fill), fail (loads "
             "fail) or test (every request served at once, short videos)")
      .check(Check::oneOf({"ready", "none", "fail", "test"}));
  cli.flag("--eea", o.eea, "the desktop consent check answers: in the European Economic Area");
  // The locals bound above are written during this call. Help goes to stdout with exit code 0, a
  // refusal to stderr with exit code 2.
  switch (cli.parse(argc, argv)) {
    case CommandLine::Outcome::HelpAsked:
      std::cout << cli.message();
      exitCode = 0;
      return o;
    case CommandLine::Outcome::Refused: {
      std::string what = cli.message();
      // One line, naming the option or value, whatever bytes the value holds.
      for (auto& ch : what)
        if (ch == '\n') ch = ' ';
      std::fprintf(stderr, "highway: %s (see --help)\n", printable(what, 400).c_str());
      exitCode = 2;
      return o;
    }
    case CommandLine::Outcome::Parsed: break;
  }
  if (seedOpt.given()) o.seed = seed;
  if (secondsOpt.given()) o.seconds = secondsValue;
  if (playOpt.given()) o.playMap = map;
  if (carOpt.given()) o.car = car;
  // What cannot be meant: a picture with no window, a report of a race that can never end.
  const char* refused = nullptr;
  // The first match is the one reported. The tests read the optional fields, so they have to stay
  // after the copying above.
  if (replayOpt.given() && o.playMap)
    refused = "--replay plays a recorded run: not with --play";
  else if (replayOpt.given() && o.seconds)
    refused = "--replay runs as long as its recording: not with --seconds";
  else if (o.json && !o.playMap && !replayOpt.given())
    refused = "--json reports a race: use it with --play or --replay";
  else if (o.headless && shotOpt.given())
    refused = "--screenshot needs a window (run without --headless; SDL_VIDEODRIVER=offscreen works without a display)";
  else if (o.json && o.headless && !o.seconds && o.script.empty() && o.replay.empty())
    refused = "--json with --headless needs --seconds (the longest the race may last) or a --script to drive it";
  // As an example of the last rule, --play 0 --json --headless is refused, while adding --seconds
  // 60 or a script lets it pass. A replay is exempt because its recording brings its own end.
  if (refused) {
    std::fprintf(stderr, "highway: %s (see --help)\n", refused);
    exitCode = 2;
  }
  return o;
}

}  // namespace app
