#pragma once
// Runs a plain-text script against the running game, one command a line:
//   wait SECONDS            let the game run that long (real seconds of the game's clock, at most
//                           an hour)
//   wait-for NAME SECONDS   let the game run until the widget shows; fails after SECONDS (at
//                           most an hour)
//   click NAME              click the widget of that object name, or path ("Canvas/Pause/btnResume")
//   press NAME / release NAME
//   key KEY down|up         a key going down or up ("left", "space", "escape", "w", ...)
//   pad connect|disconnect  a game pad plugged in or out
//   pad BUTTON down|up      a pad button going down or up ("a", "b", "start", "dpdown", ...)
//   pad-axis AXIS VALUE     a stick leant (leftx, lefty, rightx, righty: -1 to 1, y up) or a
//                           trigger pressed (lefttrigger, righttrigger: 0 to 1)
//   screenshot FILE         the next frame, as a PNG
//   dump-ui FILE            the visible widgets (names, texts, positions, states) as JSON
//   expect-text NAME TEXT   the widget's text must be TEXT (the rest of the line)
//   host-message TEXT       a message from the phone's host side ("Reward", ...), delivered
//                           between frames as the host's are
// Blank lines and lines starting with # are skipped. A failed check or an unknown name stops
// the game with a message naming the line and a non-zero exit code.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/script_parser.h"

namespace engine {
class Renderer;
class World;
}  // namespace engine

namespace app {

class ScriptRunner {
 public:
  // Reads the script; the reason when it cannot be read or a line does not parse.
  std::optional<std::string> load(const std::filesystem::path& file);

  enum class Status { Running, Done, Failed };
  // Runs the commands due before this frame. `renderer` is null when headless.
  Status beforeFrame(engine::World& world, engine::Renderer* renderer);
  const std::string& failure() const { return failure_; }

 private:
  using Line = ScriptLine;
  Status fail(const Line& line, const std::string& why);

  std::string file_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  double waitUntil_ = -1;
  // wait-for: the widget waited for and the clock's deadline (an empty name: none).
  std::string waitFor_;
  double waitForUntil_ = -1;
  bool screenshotPending_ = false;
  std::string failure_;
};

}  // namespace app
