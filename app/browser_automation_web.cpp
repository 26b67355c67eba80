// What the page's tests read of the game: the shown widgets, as the --script command dump-ui
// writes them (names, screen rectangles in pixels from the bottom left, texts, states), and the
// device tilt it reads. Tests find a button here and then touch or click the canvas there, as a
// player would.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_dump.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* highway_dump_ui() {
  static std::string json;
  engine::World* world = engine::World::current();
  json = world ? engine::ui::dumpUi(*world).dump() : "{}";
  return json.c_str();
}

// The device tilt the game reads (whether there is a sensor, and its gravity in screen axes).
extern "C" EMSCRIPTEN_KEEPALIVE const char* highway_tilt() {
  static std::string json;
  const engine::Vec3 g = engine::Input::acceleration();
  json = nlohmann::json{{"sensor", engine::Input::hasAccelerometer()}, {"x", g.x}, {"y", g.y}, {"z", g.z}}.dump();
  return json.c_str();
}
