#pragma once
// A recorded run, and its file. The tape holds what re-drives the run exactly: the random seed
// its race started on, the map, mode and car (levels, figures as driven, paint), the view it
// was driven from and what the game-over screen knew of the profile when it began; the
// driver's controls at each physics step; what else the player did between two steps (nitro,
// horn, camera view, a continue, the end of each countdown); and how the run ended, with its
// end-of-run record, so that a replay can be checked against it. A kept best run also carries
// the path its car drove, for its ghost.
//
// The file, little-endian:
//   "HWRP"                     magic
//   u16 format version         this layout (kFormatVersion)
//   u16 race version           the rules and driving model the run was played under
//   u32 payload length
//   payload                    LEB128 varints (signed ones zig-zagged), floats as IEEE bits
//   u32 CRC-32                 of everything before it
// The controls are runs of identical samples, each two bytes (the controls, the run's length),
// more only for a leaning stick, a gap in the steps or an analog steer's float: a run of ten
// minutes on the keys or the arrows takes a few kilobytes. Reading checks every field and every
// count against what is left of the file; whatever does not read back whole is refused with one
// line saying why.
//
// Only the standard library: the reader is fuzzed alone (fuzz/replay_fuzz.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/race/driver_sample.h"

namespace game {

// The version of the race a tape drives: bumped whenever a change to the rules, the traffic or
// the driving model would take a recorded run elsewhere (such tapes are refused, not misplayed).
constexpr uint16_t kRaceVersion = 1;

struct RunSetup {
  // The random numbers as the race scene was built: the seed, and the numbers drawn since.
  uint64_t seed = 0;
  uint64_t draws = 0;
  // A replay skips the draws as it starts: a race begins on a fresh seed beyond this many.
  static constexpr uint64_t kMostDraws = 1ull << 24;
  int map = 0;
  int mode = 0;  // ModeType's value
  int car = 0;
  std::array<int, 4> levels{};     // speed, acceleration, brake and nitro levels
  std::array<float, 4> figures{};  // top speed (km/h), acceleration, braking, nitro (s) as driven
  std::array<float, 4> paint{1, 1, 1, 1};
  int view = 0;            // the driving view the run started in (0..3)
  bool autopilot = false;  // the bot drove
  // What the game-over screen knew of the profile when the run began (its pop-ups follow).
  float lastGameTime = 0;
  int showOverRateNum = 0;
  bool rateShowed = false;
  bool car3Locked = false;
  bool car7Locked = false;

  bool operator==(const RunSetup&) const = default;
};

// `count` steps from step `first` on (steps counted from the race scene's first), each with
// the same controls.
struct SampleRun {
  uint64_t first = 0;
  uint32_t count = 0;
  DriverSample sample;

  bool operator==(const SampleRun&) const = default;
};

// Something the player did, before the physics step `step` (the steps run by then).
struct TapeEvent {
  enum class Kind : uint8_t {
    Nitro = 0,  // value 1 pressed, 0 let go
    Horn = 1,
    View = 2,      // the driving view, value 0..3
    Continue = 3,  // the crashed run went on
    Go = 4,        // a countdown ended (the run starts or goes on)
  };
  static constexpr int kKinds = 5;
  uint64_t step = 0;
  Kind kind = Kind::Horn;
  int value = 0;

  bool operator==(const TapeEvent&) const = default;
};

// The end-of-run record, as the race rules build it.
struct TapeRecord {
  int score = 0;
  float distance = 0;
  int miss = 0;
  float highSpeedTime = 0;
  float errorRoadTime = 0;
  bool timeOver = false;
  bool showRate = false;
  bool showCar3 = false;
  bool showCar7 = false;

  bool operator==(const TapeRecord&) const = default;
};

struct RunEnd {
  enum class Reason : uint8_t { Crash = 0, Clock = 1, Time = 2 };
  Reason reason = Reason::Crash;
  uint64_t step = 0;  // the steps the run lasted
  int records = 0;    // the end-of-run records it handed over (each crash, the clock)
  TapeRecord record;  // the last

  bool operator==(const RunEnd&) const = default;
};

// Where the car was, every `every` steps from the run's start (x across the road, z along it
// from the start line), for a ghost of the run.
struct GhostPath {
  static constexpr uint32_t kEvery = 5;
  // Points are kept to the millimetre (as the file holds them), within a million kilometres.
  static float Quantize(float v);
  uint32_t every = kEvery;
  std::vector<std::array<float, 2>> points;

  bool operator==(const GhostPath&) const = default;
};

class RunTape {
 public:
  RunSetup setup;
  std::vector<SampleRun> samples;  // in step order, never overlapping
  std::vector<TapeEvent> events;   // in step order (and in the order they happened)
  RunEnd end;
  GhostPath path;  // empty unless kept for a ghost

  // Appends the controls of step `step` (later than any added).
  void Add(uint64_t step, const DriverSample& s);
  // The controls of step `step`; null when the tape has none for it.
  const DriverSample* At(uint64_t step) const;

  bool operator==(const RunTape&) const = default;
};

constexpr uint16_t kTapeFormatVersion = 1;

std::vector<uint8_t> encodeRunTape(const RunTape& tape, uint16_t raceVersion = kRaceVersion);

// A file read back: the tape, or the one line that says why it is refused.
struct TapeRead {
  std::optional<RunTape> tape;
  std::string problem;
};
TapeRead decodeRunTape(const uint8_t* data, size_t size, uint16_t raceVersion = kRaceVersion);

// CRC-32 (IEEE, as zlib's) of a block of bytes.
uint32_t crc32(const uint8_t* data, size_t size);

}  // namespace game
