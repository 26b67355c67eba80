// Fuzz target: any bytes as a replay file. The reader must never crash, hang or read past the
// bytes it is given; what it refuses is named in one printable line, and what it accepts is a
// tape that writes out and reads back as the same tape.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "game/race/replay/run_tape.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const game::TapeRead read = game::decodeRunTape(data, size);
  if (!read.tape) {
    require(!read.problem.empty());
    for (unsigned char c : read.problem) require(c >= 0x20 && c != 0x7f);
    return 0;
  }
  require(read.problem.empty());
  const game::RunTape& tape = *read.tape;
  // What was accepted hangs together: runs in step order, none empty, nothing past the end.
  uint64_t next = 0;
  for (const game::SampleRun& run : tape.samples) {
    require(run.count > 0 && run.first >= next);
    next = run.first + run.count;
  }
  require(next <= tape.end.step);
  for (const game::TapeEvent& e : tape.events) require(e.step <= tape.end.step);
  const std::vector<uint8_t> again = game::encodeRunTape(tape);
  const game::TapeRead back = game::decodeRunTape(again.data(), again.size());
  require(back.tape && *back.tape == tape);
  return 0;
}
