/*
 * Drains SDL's event queue into Input and the World's application calls, offering each event to
 * GamePads before its own switch sees it. Once the queue is empty, pump() deals with what is
 * polled rather than queued: rumble requests, the screen size, the sleep setting and the tilt.
 * Touches need memory between frames, so fingers_ maps SDL's finger ids to small slots that stay
 * put while a finger is down.
 */
#include "engine/platform/event_pump.h"

#include <SDL2/SDL.h>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/game_pads.h"
#include "engine/platform/window.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser_motion.h"
#endif

namespace engine {

EventPump::EventPump(Window& window) : window_(window), pads_(std::make_unique<GamePads>()) {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accel_ = SDL_SensorOpen(i);
    // A sensor that fails to open leaves accel_ null, and the loop goes on to the next
    // accelerometer.
    if (accel_) {
      log::info(std::string("accelerometer: ") + (SDL_SensorGetName(accel_) ? SDL_SensorGetName(accel_) : "yes"));
      break;
    }
  }
  // Gives the game the gravity of an upright device until a first reading replaces it.
  Input::setAcceleration(Vec3(0, -1, 0), accel_ != nullptr);
#ifdef __EMSCRIPTEN__
  listenToBrowserMotion();  // a browser's sensor counts once it reports
#endif
}

EventPump::~EventPump() {
  if (accel_) SDL_SensorClose(accel_);
  // The screen saver setting is SDL's and outlives this object, so it is restored only if this
  // pump had blocked it.
  if (sleepBlocked_) SDL_EnableScreenSaver();
}

Key EventPump::keyFromSdl(int32_t k) {
  // The three ranges need Key's letters, digits and function keys to be consecutive, as SDL's are:
  // SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the phone's back key is the game's Escape
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    default: return Key::Unknown;
  }
}

// A turn about the screen's normal, so z stays as it is. With the right edge up, gravity points at
// the device's left edge: (-1, 0, 0) becomes (0, -1, 0), which is down on the screen.
Vec3 EventPump::screenFromDevice(const Vec3& d, int orientation) {
  switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE:  // the device's right edge is up
      return Vec3(-d.y, d.x, d.z);
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:  // its left edge is up
      return Vec3(d.y, -d.x, d.z);
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return Vec3(-d.x, -d.y, d.z);
    default:
      return d;
  }
}

int EventPump::fingerSlot(int64_t touchId, int64_t fingerId, bool create) {
  // A freed slot still holds its old ids, so the used flag has to be checked along with them.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].touch == touchId && fingers_[i].finger == fingerId) return static_cast<int>(i);
  if (!create) return -1;
  // The lowest free id, as phones number their fingers.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      // With fingers 0 and 1 down, lifting 0 and touching again gives 0 once more, while the other
      // finger remains 1.
      fingers_[i] = {touchId, fingerId, true};
      return static_cast<int>(i);
    }
  fingers_.push_back({touchId, fingerId, true});
  return static_cast<int>(fingers_.size() - 1);
}

void EventPump::pump(World& world) {
  // Sizes are kept to at least 1, as the point sizes are divisors below.
  const int pw = std::max(1, window_.width()), ph = std::max(1, window_.height());
  int ww = 1, wh = 1;
  window_.sizeInPoints(ww, wh);
  ww = std::max(1, ww);
  wh = std::max(1, wh);
  // SDL's mouse is in points from the top-left; the game's in pixels from the bottom-left.
  auto mousePixels = [&](int x, int y) {
    // In a window of 800x600 points and 1600x1200 pixels, the point (400, 150) becomes (800, 1200
    // - 300) = (800, 900).
    return Vec2(static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(ww),
                static_cast<float>(ph) - static_cast<float>(y) * static_cast<float>(ph) / static_cast<float>(wh));
  };
  auto fingerPixels = [&](float x, float y) {
    // SDL gives touches as fractions of the window, so the size in points plays no part here.
    return Vec2(x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph));
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (pads_->handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        world.requestQuit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key sends further key-down events; only the real press and release reach Input.
        if (e.key.repeat) break;
        Input::setKey(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        // Mouse events made up from touches are left out: the touches arrive themselves.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::setMousePosition(mousePixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        // The position goes first, so that the press is recorded where the click happened. Buttons
        // other than these three still move the pointer.
        Input::setMousePosition(mousePixels(e.button.x, e.button.y));
        if (b >= 0) Input::setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // touches made up from the mouse
        // Only a finger going down may claim a slot; a motion or lift of an unknown finger gets -1
        // and is ignored.
        int slot = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        Input::setTouch(slot, fingerPixels(e.tfinger.x, e.tfinger.y), phase);
        // The slot is freed only after Input has been given the Ended phase under its number.
        if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(slot)].used = false;
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: world.applicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: world.applicationFocus(false); break;
          case SDL_WINDOWEVENT_CLOSE: world.requestQuit(); break;
          default: break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.applicationPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.applicationPause(false);
        break;
      case SDL_APP_TERMINATING:
        world.requestQuit();
        break;
      default:
        break;
    }
  }

  // Rumble waits until the queue is drained, so that it goes to the pad in use after this batch of
  // events.
  pads_->afterEvents();
  Device::setScreenSize(pw, ph);
  // SDL is called only when the wish changes; sleepBlocked_ remembers what was last applied.
  if (Device::neverSleep() != sleepBlocked_) {
    sleepBlocked_ = Device::neverSleep();
    if (sleepBlocked_)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  if (accel_) {
    float v[3] = {0, 0, 0};
    // On a failed read nothing is written, and Input keeps the acceleration it had.
    if (SDL_SensorGetData(accel_, v, 3) == 0) {
      // SDL reports m/s² with gravity read as +g upward; the game reads g pointing down
      // (a phone held upright reads (0, -1, 0)).
      Vec3 device = -Vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY;
      Input::setAcceleration(screenFromDevice(device, SDL_GetDisplayOrientation(0)), true);
    }
  }
#ifdef __EMSCRIPTEN__
  if (auto gravity = browserGravity()) Input::setAcceleration(screenFromDevice(*gravity, browserScreenOrientation()), true);
#endif
}

void EventPump::beginFrame(World& world) {
  pump(world);
  if (startsInputFrame) Input::beginFrame(world.clock().unscaledDelta);
}

}  // namespace engine
