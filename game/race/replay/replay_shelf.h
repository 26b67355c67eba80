#pragma once
// Where the replays are kept: the "replays" folder of the data folder holds the last run that
// ended ("last.replay") and the best of each mode ("best-One.replay", "best-Two.replay",
// "best-Timer.replay", "best-No.replay"; the player's own runs, by score). The best of the
// one-way and timed modes keeps its car's path too, for its ghost. Each file is written whole
// beside its place and then moved in, so a file there is never half written.
#include <filesystem>
#include <optional>
#include <string>

#include "game/race/replay/run_tape.h"

namespace game {

class ReplayShelf {
 public:
  // The folder; empty (the default), nothing is kept or found. The app sets it.
  static inline std::filesystem::path folder;

  static std::filesystem::path LastFile();
  static std::filesystem::path BestFile(int map, int mode);

  // Keeps a run that ended: as the last, and as its mode's best when the bot did not drive it,
  // it was not cut short by a report's time limit and it scored more than the kept best.
  static void Keep(const RunTape& tape);
  // The kept best of a mode on a map, if there is one that reads.
  static std::optional<RunTape> Best(int map, int mode);

  // Reads a replay file: the tape, or one line saying why it is refused.
  static TapeRead Read(const std::filesystem::path& file);
  // Writes a tape whole; false (and a line in the log) when it cannot.
  static bool Write(const std::filesystem::path& file, const RunTape& tape);
};

}  // namespace game
