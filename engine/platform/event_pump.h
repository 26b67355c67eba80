#pragma once
// Turns SDL's events into what the game reads, once at the start of every frame:
//   keys (Escape, and the phone's back key, as Key::Escape), the mouse (pixels, origin at the
//   bottom-left), touches (one small finger id per finger, pixels), the accelerometer where the
//   device has one (in g, turned to the screen's orientation), the screen size for Device,
//   focus gained/lost as World::applicationFocus, going to the background and back as
//   World::applicationPause, a close request as World::requestQuit, the screen-sleep
//   setting of Device::neverSleep, and the game controllers (GamePads: plugged in and out,
//   their buttons, sticks and triggers, the rumble the game asks for).
// Add it to the world before any other system: it ends by calling Input::beginFrame, so that
// everything after it in the frame sees this frame's keys and touches.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

struct _SDL_Sensor;

namespace engine {

class GamePads;
class Window;
enum class Key;

class EventPump : public WorldSystem {
 public:
  explicit EventPump(Window& window);
  ~EventPump() override;
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  void beginFrame(World& world) override;
  const char* phaseName() const override { return "events"; }

  // Reads SDL's queue and writes Input and the world's application events, without starting
  // the input frame (beginFrame does both).
  void pump(World& world);
  // When false, beginFrame leaves Input::beginFrame to the app (scripts that write input
  // between the pump and the frame, say).
  bool startsInputFrame = true;

  // How the device's acceleration axes map to the screen's, for each way the screen can be
  // turned (SDL_DisplayOrientation values). Portrait is the identity.
  static Vec3 screenFromDevice(const Vec3& device, int orientation);
  // SDL key code to the game's key; Unknown for keys the game does not name.
  static Key keyFromSdl(int32_t sdlKey);
  // The game controllers this pump reads.
  GamePads& pads() { return *pads_; }

 private:
  int fingerSlot(int64_t touchId, int64_t fingerId, bool create);

  Window& window_;
  _SDL_Sensor* accel_ = nullptr;
  std::unique_ptr<GamePads> pads_;
  bool sleepBlocked_ = false;
  struct Finger {
    int64_t touch = 0, finger = 0;
    bool used = false;
  };
  std::vector<Finger> fingers_;
};

}  // namespace engine
