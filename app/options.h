#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  // The longest run and the latest screenshot time the command line accepts, in seconds: about
  // eleven days of running, and an hour of game time.
  static constexpr double MaxSeconds = 1.0e6;
  static constexpr double MaxShotAt = 3600;

  bool headless = false;
  std::string dataDir;               // empty: the user's data folder
  std::optional<uint64_t> seed;      // none: from the clock
  std::optional<double> seconds;     // run that long, then exit 0

  // The window.
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  std::string screenshot;            // write the frame shown at game time `at`, then exit
  double at = 0;
  bool gles = false;                 // an OpenGL ES 3.0 context, as on phones
  bool stats = false;                // print frame-time percentiles at exit
  // The 3D picture's size for this run, a fraction of the screen's (0.5 to 1), or "auto" for
  // the renderer's choice; empty: the stored resolution setting.
  std::string renderScale;
  // Whether the 3D picture is drawn below that scale when the frames are too slow for 60 a
  // second: "on", "off" or "auto" (on where the GL is software); empty: the stored setting. A
  // run that takes screenshots or runs a script keeps its scale unless this says "on", so its
  // pictures are the same on every run.
  std::string dynamicResolution;

  // Automation: a script of clicks, keys, waits and checks run against the game.
  std::string script;

  // The developer's race picker instead of the title menu.
  bool picker = false;
  // The garage layout for this run ("tabbed" or "single"); empty: the stored setting.
  std::string garage;

  // A race started directly, skipping the menus.
  std::optional<int> playMap;
  std::string mode = "One";          // One, Two, Timer or No
  std::optional<int> car;
  bool json = false;                 // print the end-of-run record as one JSON object
  bool autopilot = false;            // the bot drives the race (with --seconds it goes on after crashes)
  // A recorded run to play (with --headless: re-driven, and --json prints its record).
  std::string replay;

  // The desktop's stand-ins for the phone: how the ad network answers, and whether the
  // consent check finds the device in the European Economic Area.
  std::string ads = "ready";         // ready, none, fail or test
  bool eea = false;
};

// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`; on a bad
// option or value prints one line naming it and returns 2. Otherwise exitCode stays empty.
Options parseOptions(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace app
