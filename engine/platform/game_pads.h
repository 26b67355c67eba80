#pragma once
// The game controllers SDL knows, turned into the one pad Input holds. Every controller
// plugged in is opened; the one plugged in last is the pad in use (a pad connected mid-race
// takes over), and a button pressed on another one makes that one the pad in use. Its
// buttons, sticks and triggers go into Input by name; unplugging it hands over to the pad
// plugged in before it, or leaves Input without a pad. The rumble the game asks for
// (Input::rumble) is played on the pad in use when it has motors.
//
// It needs only SDL's game-controller subsystem, no window: the event pump hands it the
// controller events, and tests drive it with SDL's virtual joysticks.
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

enum class PadAxis;
enum class PadButton;

class GamePads {
 public:
  // Starts SDL's game-controller subsystem (the controllers already plugged in arrive as
  // events, as the ones plugged in later do).
  GamePads();
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // The subsystem started (a build or a machine without it has no pads).
  bool available() const { return available_; }
  // One event from SDL's queue; true when it was a controller's.
  bool handle(const SDL_Event& e);
  // After a frame's events: plays the rumble asked for since the last call.
  void afterEvents();

  int count() const { return static_cast<int>(pads_.size()); }
  // The name of the pad in use ("" without one).
  std::string activeName() const;
  // Whether the pad in use has rumble motors.
  bool activeRumbles() const;

  // SDL's controller button and axis numbers to the game pad's (Count for the others).
  static PadButton buttonFromSdl(int sdlButton);
  static PadAxis axisFromSdl(int sdlAxis);
  // An SDL axis value to the game pad's range (sticks −1..1 with y up, triggers 0..1).
  static float axisValue(int sdlAxis, int16_t value);

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int32_t instance = -1;
  };
  void add(int deviceIndex);
  void remove(int32_t instance);
  // Makes a pad the one in use and writes its whole state into Input.
  void use(size_t index);
  int activeIndex() const;

  bool available_ = false;
  std::vector<Pad> pads_;  // in the order they were plugged in
  int32_t active_ = -1;    // the instance id of the pad in use
  int rumbleSeen_ = 0;     // Input's rumble requests already handled
};

}  // namespace engine
