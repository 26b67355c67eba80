/*
 * Stores finished runs as files and loads them back. Keep writes each tape as the last run, then
 * reads the stored best for that map and mode to decide whether to replace it. With no folder set,
 * the paths come out empty and both Keep and Best stop early.
 */
#include "game/race/replay/replay_shelf.h"

#include <fstream>
#include <system_error>

#include "engine/assets/regular_file.h"
#include "engine/core/log.h"

namespace game {

namespace {
// Indexed by mode, so BestFile refuses modes outside 0 to 3; map 4 in mode 2 gives
// best-4-Timer.replay.
constexpr const char* kModeNames[] = {"One", "Two", "Timer", "No"};
constexpr size_t kMostBytes = 64u << 20;

// The ghost modes' best keeps the path its car drove.
bool keepsPath(int mode) { return mode == 0 || mode == 2; }
}  // namespace

std::filesystem::path ReplayShelf::LastFile() { return folder.empty() ? folder : folder / "last.replay"; }

std::filesystem::path ReplayShelf::BestFile(int map, int mode) {
  if (folder.empty() || map < 0 || mode < 0 || mode > 3) return {};
  return folder / ("best-" + std::to_string(map) + "-" + kModeNames[mode] + ".replay");
}

TapeRead ReplayShelf::Read(const std::filesystem::path& file) {
  std::string whyNot;
  std::optional<std::string> bytes = engine::readRegularFile(file, whyNot, kMostBytes);
  if (!bytes) return {std::nullopt, whyNot};
  return decodeRunTape(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

bool ReplayShelf::Write(const std::filesystem::path& file, const RunTape& tape) {
  const std::vector<uint8_t> bytes = encodeRunTape(tape);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path part = file;
  // The temporary file sits in the same folder, so the rename below stays on one file system.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the test below, as does a failed
    // open.
    out.close();
    if (!out) {
      engine::log::warn("the replay " + file.string() + " could not be written");
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) {
    engine::log::warn("the replay " + file.string() + " could not be written: " + ec.message());
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

std::optional<RunTape> ReplayShelf::Best(int map, int mode) {
  const std::filesystem::path file = BestFile(map, mode);
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  TapeRead read = Read(file);
  // A file that fails to decode gives an empty tape, so Keep treats it as no best.
  return std::move(read.tape);
}

void ReplayShelf::Keep(const RunTape& tape) {
  if (folder.empty()) return;
  RunTape last = tape;
  // The last run is stored without its path; the caller's tape keeps it for the best file.
  last.path = {};
  Write(LastFile(), last);
  const int mode = tape.setup.mode;
  if (tape.setup.autopilot || tape.end.reason == RunEnd::Reason::Time) return;
  const int map = tape.setup.map;
  std::optional<RunTape> best = Best(map, mode);
  // A tie keeps the older run: 500 against a stored 500 changes nothing.
  if (best && best->end.record.score >= tape.end.record.score) return;
  if (keepsPath(mode))
    Write(BestFile(map, mode), tape);
  else
    Write(BestFile(map, mode), last);
}

}  // namespace game
