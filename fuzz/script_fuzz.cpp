// Fuzz target: any bytes as a --script. The parser must never crash, hang or throw; what it
// accepts holds only known commands with sane arguments, and what it refuses is named in one
// printable line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "engine/input/input.h"
#include "fuzz/fuzz_require.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<app::ScriptLine> lines;
  if (auto error = app::parseScript(text, "fuzz.script", lines)) {
    require(lines.empty());
    require(error->rfind("fuzz.script:", 0) == 0);
    for (unsigned char c : *error) require(c >= 0x20 && c != 0x7f);
    return 0;
  }
  int last = 0;
  for (const app::ScriptLine& line : lines) {
    require(line.number > last);
    last = line.number;
    require(!line.name.empty());
    if (line.command == "wait") {
      double s = std::stod(line.name);
      require(std::isfinite(s) && s >= 0 && s <= app::MaxScriptWait);
    } else if (line.command == "key") {
      require(engine::keyFromName(line.name) != engine::Key::Unknown);
      require(line.rest == "down" || line.rest == "up");
    }
  }
  return 0;
}
