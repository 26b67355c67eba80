// Fuzz target: any bytes as the game's settings file. The reader must never crash, hang or
// throw; every value it keeps is of its field's kind and range, and every problem it reports
// is one printable line naming the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "game/services/game_settings.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const game::GameSettings s = game::GameSettings::parse(text, "fuzz.json", problems);
  for (const std::string& p : problems) {
    require(p.rfind("fuzz.json: ", 0) == 0);
    for (unsigned char c : p) require(c >= 0x20 && c < 0x7f);
  }
  using Desktop = game::GameSettings::Desktop;
  for (double seconds : {s.desktop.consentCheckSeconds, s.desktop.rewardedVideoSeconds})
    require(std::isfinite(seconds) && seconds >= 0 && seconds <= Desktop::MaxSeconds);
  // What was read is read the same way again (the settings are a function of the text).
  std::vector<std::string> again;
  const game::GameSettings t = game::GameSettings::parse(text, "fuzz.json", again);
  require(again == problems && t.leaderboards.size() == s.leaderboards.size() && t.packageName == s.packageName);
  return 0;
}
