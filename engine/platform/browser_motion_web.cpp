// The browser's motion reports (see browser_motion.h), through emscripten's HTML5 API.
#include <SDL2/SDL_video.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/platform/browser_motion.h"

namespace engine {

namespace {
std::optional<Vec3> g_gravity;

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  // A browser with no sensor sends no events, or events without this part (read as NaN: this
  // emscripten never fills in supportedFields).
  const Vec3 reported(static_cast<float>(e->accelerationIncludingGravityX), static_cast<float>(e->accelerationIncludingGravityY),
                      static_cast<float>(e->accelerationIncludingGravityZ));
  if (!std::isfinite(reported.x) || !std::isfinite(reported.y) || !std::isfinite(reported.z) || reported == Vec3(0))
    return EM_FALSE;
  // Reported as Android's sensor reports it (m/s², held upright: +g along y): the game reads
  // gravity pointing down, in g.
  g_gravity = -reported / 9.80665f;
  return EM_FALSE;
}
}  // namespace

void listenToBrowserMotion() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onMotion);
}

std::optional<Vec3> browserGravity() { return g_gravity; }

int browserScreenOrientation() {
  EmscriptenOrientationChangeEvent status{};
  if (emscripten_get_orientation_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return SDL_ORIENTATION_UNKNOWN;
  // The angle the screen's content is turned by, as Android numbers its display rotation.
  switch (((status.orientationAngle % 360) + 360) % 360) {
    case 90: return SDL_ORIENTATION_LANDSCAPE;
    case 180: return SDL_ORIENTATION_PORTRAIT_FLIPPED;
    case 270: return SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    default: return SDL_ORIENTATION_PORTRAIT;
  }
}

}  // namespace engine
