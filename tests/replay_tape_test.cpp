// The replay file: a tape written and read back is the same tape, its controls in runs so a
// long steady drive takes a few bytes; and a file that is damaged, cut short, of another
// version or for a map or car this game does not have is refused with one line saying why,
// by the reader and on the command line (exit code 2), never misread.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_runner.h"
#include "game/race/replay/run_tape.h"
#include "test_support/temp_folder.h"

namespace {

using game::DriverSample;
using game::RunTape;
using game::TapeEvent;

// A short run: a lane change on the keys, the stick, the arrows, a tilt, nitro, a crash and
// its continue, and a ghost path.
RunTape sampleTape() {
  RunTape t;
  // All eight bytes differ, so a byte lost or swapped in the file changes the seed.
  t.setup.seed = 0x0123456789abcdefull;
  t.setup.draws = 4242;
  t.setup.map = 2;
  t.setup.mode = 2;
  t.setup.car = 3;
  t.setup.levels = {1, 2, 0, 4};
  t.setup.figures = {210.5f, 6.25f, 9, 3.5f};
  t.setup.paint = {0.2f, 0.4f, 0.6f, 1};
  t.setup.view = 1;
  t.setup.lastGameTime = 33.5f;
  t.setup.showOverRateNum = 2;
  t.setup.car3Locked = true;
  DriverSample keys{.throttle = true, .steer = DriverSample::Steer::Keys};
  // One sample for each step from 0 to 299. The stretches below do not overlap, and steps outside
  // them keep the plain cruise on the keys.
  for (uint64_t step = 0; step < 300; ++step) {
    DriverSample s = keys;
    if (step >= 100 && step < 120) s.keys = -1;
    // Rises from 1000 at step 150 to 10000 at step 159, so no two neighbouring samples here are
    // equal and none can share a run.
    if (step >= 150 && step < 160) s.stick = static_cast<int16_t>(1000 * (step - 149));
    // Here and below the whole sample is replaced, so fields not named fall back to their defaults
    // instead of keeping the cruise's values.
    if (step >= 200 && step < 210) s = {.brake = true, .left = true, .steer = DriverSample::Steer::Arrows};
    if (step >= 250) s = {.throttle = true, .steer = DriverSample::Steer::Analog, .analog = -0.375f};
    t.Add(step, s);
  }
  t.events = {{10, TapeEvent::Kind::Go, 0},   {40, TapeEvent::Kind::Nitro, 1},     {60, TapeEvent::Kind::Nitro, 0},
              {70, TapeEvent::Kind::View, 3}, {180, TapeEvent::Kind::Continue, 0}, {181, TapeEvent::Kind::Go, 0}};
  t.end.reason = game::RunEnd::Reason::Clock;
  // One past the last sample, 299: the end step itself has no controls.
  t.end.step = 300;
  t.end.records = 2;
  t.end.record = {.score = 1234, .distance = 2.5f, .miss = 7, .highSpeedTime = 11.25f, .timeOver = true};
  // The points are quantized before they are kept. The tape read back is compared for exact
  // equality, so a coordinate the file could only hold rounded would fail it.
  for (int i = 0; i < 60; ++i)
    t.path.points.push_back({game::GhostPath::Quantize(0.01f * i), game::GhostPath::Quantize(1.5f * i)});
  return t;
}

TEST(RunTapeFile, ATapeReadsBackAsItWasWritten) {
  const RunTape tape = sampleTape();
  const std::vector<uint8_t> bytes = game::encodeRunTape(tape);
  const game::TapeRead read = game::decodeRunTape(bytes.data(), bytes.size());
  // The lines below dereference the tape, so the test has to stop here if there is none.
  ASSERT_TRUE(read.tape) << read.problem;
  EXPECT_EQ(*read.tape, tape);
  // One step from each kind of control: cruise, keys, stick (6000 at step 155), arrows and tilt,
  // the last at the final sample.
  for (uint64_t step : {0u, 100u, 155u, 205u, 299u}) EXPECT_EQ(*read.tape->At(step), *tape.At(step)) << step;
  EXPECT_EQ(read.tape->At(300), nullptr) << "no controls after the run";
}

TEST(RunTapeFile, SteadyControlsTakeOneRunHoweverLong) {
  RunTape tape;
  const DriverSample cruise{.throttle = true, .steer = DriverSample::Steer::Keys};
  // Ten minutes at 50 steps a second.
  for (uint64_t step = 0; step < 30000; ++step) tape.Add(step, cruise);
  tape.end.step = 30000;
  // Equal neighbours are already joined as they are added, before anything is encoded.
  EXPECT_EQ(tape.samples.size(), 1u);
  EXPECT_LT(game::encodeRunTape(tape).size(), 120u);
}

// A file's bytes, damaged one way or another.
struct Damage {
  const char* what;
  std::function<std::vector<uint8_t>()> bytes;
  const char* problem;  // a part of the line that refuses it
};

// The tape's bytes with the checksum made to match again (a damage a checksum cannot see).
std::vector<uint8_t> resealed(std::vector<uint8_t> b) {
  // The checksum is the last four bytes, lowest byte first, and covers everything before them. The
  // input must hold at least those four bytes, or the size would wrap around.
  const uint32_t crc = game::crc32(b.data(), b.size() - 4);
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  return b;
}

std::vector<Damage> damages() {
  // The cases below capture this by value, as they are called after the function has returned and
  // a reference would dangle.
  auto good = [] { return game::encodeRunTape(sampleTape()); };
  return {
      {"an empty file", [] { return std::vector<uint8_t>{}; }, "not a replay"},
      {"a text file", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}; }, "not a replay"},
      {"only its header",
       [=] {
         auto b = good();
         b.resize(12);
         return b;
       },
       "cut short"},
      {"cut short",
       [=] {
         auto b = good();
         b.resize(b.size() / 2);
         return b;
       },
       "cut short"},
      {"its last byte gone",
       [=] {
         auto b = good();
         b.pop_back();
         return b;
       },
       "cut short"},
      {"bytes after its end",
       [=] {
         auto b = good();
         b.push_back(0);
         return b;
       },
       "bytes after its end"},
      {"a byte changed",
       [=] {
         // The length stays right and the checksum is not made again, so the checksum is what must
         // catch this.
         auto b = good();
         b[b.size() / 2] ^= 0x10;
         return b;
       },
       "checksum"},
      {"another format",
       [=] {
         // Resealed, so the checksum matches and the refusal has to come from the format number
         // itself.
         auto b = good();
         b[4] = 9;
         return resealed(b);
       },
       "replay format 9"},
      {"another race version",
       [=] {
         auto b = good();
         b[6] = 7;
         return resealed(b);
       },
       "race version 7"},
      {"a mode out of range",
       [] {
         // The encoder writes the bad mode without complaint and with a matching checksum, so no
         // resealing is needed and the reader's range check is what is tested.
         RunTape t = sampleTape();
         t.setup.mode = 9;
         return game::encodeRunTape(t);
       },
       "mode is out of range"},
      {"an event of no known kind",
       [] {
         RunTape t = sampleTape();
         t.events[2].kind = static_cast<TapeEvent::Kind>(77);
         return game::encodeRunTape(t);
       },
       "unknown kind"},
      {"a payload length beyond the file",
       [=] {
         // The length now claims far more than the file holds. The checksum is stale too, yet "cut
         // short" is expected, so the reader must test the length first.
         auto b = good();
         b[11] = 0x7f;
         return b;
       },
       "cut short"},
      {"controls past its end",
       [] {
         // The samples still run to step 299, past the new end of 100. The events go because some
         // of them, up to step 181, would lie past it as well.
         RunTape t = sampleTape();
         t.end.step = 100;
         t.events.clear();
         return game::encodeRunTape(t);
       },
       "controls run past its end"},
  };
}

TEST(RunTapeFile, EveryDamagedFileIsRefusedWithOneLine) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.what);
    const std::vector<uint8_t> bytes = d.bytes();
    const game::TapeRead read = game::decodeRunTape(bytes.data(), bytes.size());
    EXPECT_FALSE(read.tape);
    EXPECT_NE(read.problem.find(d.problem), std::string::npos) << read.problem;
    // The problem is printed as a single line, so it must not bring a line break of its own.
    EXPECT_EQ(read.problem.find('\n'), std::string::npos);
  }
}

TEST(RunTapeFile, TheCommandLineRefusesABadReplayWithOneLineAndCodeTwo) {
  test_support::TempFolder data("highway-replay-refused");
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed on.
    std::ofstream(data / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (data / name).string();
  };
  struct Case {
    std::string file;
    const char* problem;
  };
  std::vector<Case> cases;
  // The damage's description becomes the file name, so descriptions must differ or one case would
  // overwrite another.
  for (const Damage& d : damages()) cases.push_back({write(std::string(d.what) + ".replay", d.bytes()), d.problem});
  // This tape and the two after it are well formed. They are refused for not matching the game's
  // own maps, cars and car figures.
  RunTape noMap = sampleTape();
  noMap.setup.map = 40;
  cases.push_back({write("no-map.replay", game::encodeRunTape(noMap)), "map 40, which this game does not have"});
  RunTape noCar = sampleTape();
  noCar.setup.car = 300;
  cases.push_back({write("no-car.replay", game::encodeRunTape(noCar)), "car 300, which this game does not have"});
  RunTape otherFigures = sampleTape();
  otherFigures.setup.figures[0] = 999;
  cases.push_back({write("figures.replay", game::encodeRunTape(otherFigures)), "other figures"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The quotes keep file names with spaces in one argument, and the profile goes into the
    // temporary folder.
    const app_runner::Run r = app_runner::runApp("--headless --json --data-dir " + (data / "profile").string() +
                                                 " --replay '" + c.file + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.text.find(c.problem), std::string::npos) << r.text;
    // One line break in the whole output: the refusal is all that is printed.
    EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\n'), 1) << r.text;
  }
}

}  // namespace
