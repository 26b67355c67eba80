// What the page's tests read of the game: the shown widgets, as the --script command dump-ui
// writes them (names, screen rectangles in pixels from the bottom left, texts, states). Tests
// find a button here and then touch or click the canvas there, as a player would.
#include <emscripten.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/automation.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* highway_dump_ui() {
  static std::string json;
  engine::World* world = engine::World::current();
  json = world ? engine::ui::dumpUi(*world).dump() : "{}";
  return json.c_str();
}
