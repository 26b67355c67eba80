// The crash-safety tool's check of a paint the shop had begun when it was killed: a profile that
// holds exactly the state before the paint, or exactly the state after, passes; a paint cut in
// half is caught. The profiles are made here as a kill would leave them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app_runner.h"
#include "engine/store/kv_store.h"
#include "game/content/car_templates.h"

namespace {

namespace fs = std::filesystem;

TEST(CrashSafetyCheck, APaintBegunAndKilledIsAllOrNoneOfIt) {
  const fs::path dir = fs::temp_directory_path() / ("highway-crash-check-" + std::to_string(getpid()));
  const int car = 0;  // owned from the start, never repainted
  const float builtIn = game::content::carTemplateColor(car).r;
  const float painted = builtIn == 0.25f ? 0.5f : 0.25f;
  struct Case {
    const char* state;
    int coins;
    bool colourStored;
    bool passes;
  };
  const Case cases[] = {
      {"before the paint", 2500, false, true},
      {"after the paint", 1500, true, true},
      {"coins spent, colour not stored", 1500, false, false},
      {"colour stored, coins not spent", 2500, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    fs::remove_all(dir);
    {
      engine::KeyValueStore s(dir / "profile.db");
      // What the shop writes down before a paint: the state before and the paint to come.
      s.setString("crash_safety.intent", "paint");
      s.setInt("crash_safety.intent.coins", 2500);
      s.setInt("crash_safety.intent.car", car);
      s.setFloat("crash_safety.intent.before", builtIn);
      s.setFloat("crash_safety.intent.after", painted);
      s.setInt("STR_COINS", c.coins);
      if (c.colourStored) {
        s.setFloat("CarOK0STR_COLOR_R", painted);
        s.setFloat("CarOK0STR_COLOR_G", 0.5f);
        s.setFloat("CarOK0STR_COLOR_B", 0.5f);
        s.setFloat("CarOK0STR_COLOR_A", 1);
      }
    }
    app_runner::Run r =
        app_runner::runProgram("tools/crash_safety/crash_safety", "check " + dir.string(), app_runner::Capture::Stdout);
    EXPECT_EQ(r.code == 0, c.passes) << r.text;
    if (!c.passes) {
      EXPECT_NE(r.text.find("a paint was cut in half"), std::string::npos) << r.text;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
