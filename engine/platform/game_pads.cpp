/*
 * Keeps every controller it could open, but feeds Input from one at a time, the one whose instance
 * id is in active_. A pad takes over when it is plugged in, when one of its buttons is pressed, or
 * when the pad in use is removed and it is the last in pads_. Each takeover goes through use(),
 * which copies the pad's whole state into Input. The instance id is what identifies a pad, because
 * positions in pads_ shift when one is erased.
 */
#include "engine/platform/game_pads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

GamePads::GamePads() {
  available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!available_) log::info(std::string("no game controllers: ") + SDL_GetError());
  // Rumbles asked for before this object existed count as seen and are not played.
  rumbleSeen_ = Input::lastRumble().count;
}

GamePads::~GamePads() {
  // The controllers are closed while their subsystem is still running; the subsystem is released
  // last, and only if its start succeeded.
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (!pads_.empty() && active_ >= 0) Input::setPadConnected(false);
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadButton GamePads::buttonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;  // the paddles, the touchpad, the share button
  }
}

PadAxis GamePads::axisFromSdl(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return PadAxis::Count;
  }
}

float GamePads::axisValue(int a, int16_t value) {
  // The raw range is -32768 to 32767, so the lowest value would divide to slightly below -1
  // without the clamp. A stick pushed fully down reads 32767 and comes out as -1 on a Y axis.
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTY:
    case SDL_CONTROLLER_AXIS_RIGHTY: return -v;  // SDL's sticks read down as positive
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return std::max(0.0f, v);
    default: return v;
  }
}

int GamePads::activeIndex() const {
  for (size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].instance == active_) return static_cast<int>(i);
  return -1;
}

std::string GamePads::activeName() const {
  const int i = activeIndex();
  const char* name = i >= 0 ? SDL_GameControllerName(pads_[static_cast<size_t>(i)].controller) : nullptr;
  return name ? name : "";
}

bool GamePads::activeRumbles() const {
  const int i = activeIndex();
  return i >= 0 && SDL_GameControllerHasRumble(pads_[static_cast<size_t>(i)].controller) == SDL_TRUE;
}

// The index must be within pads_. Buttons are written whether pressed or not, so one held on the
// former pad is let go unless the new pad holds it too.
void GamePads::use(size_t index) {
  SDL_GameController* c = pads_[index].controller;
  // Read before active_ is overwritten: Input is told of a connection here only when no pad was in
  // use.
  const bool wasConnected = active_ >= 0;
  active_ = pads_[index].instance;
  if (!wasConnected) Input::setPadConnected(true);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (PadButton pb = buttonFromSdl(b); pb != PadButton::Count)
      Input::setPadButton(pb, SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0);
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    Input::setPadAxis(axisFromSdl(a),
                      axisValue(a, SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a))));
}

void GamePads::add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index is only a place in SDL's current list and can change as devices come and go;
  // the instance id stays with the device while it is connected.
  const int32_t instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_)
    if (p.instance == instance) return;  // already open (reported at start and again)
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::info(std::string("cannot open a game controller: ") + SDL_GetError());
    return;
  }
  pads_.push_back({c, instance});
  const char* name = SDL_GameControllerName(c);
  log::info(std::string("game controller: ") + (name ? name : "unnamed") +
            (SDL_GameControllerHasRumble(c) ? " (rumble)" : ""));
  // use() stays silent about a connection when it replaces an active pad, so that case is reported
  // here.
  if (active_ >= 0) Input::setPadConnected(true);  // the newcomer takes over: a pad came
  use(pads_.size() - 1);
}

void GamePads::remove(int32_t instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  // Losing a pad that was not in use changes nothing for Input.
  if (instance != active_) return;
  // The pad in use went: Input lets go of everything it held, then the one plugged in
  // before it (if any) takes over.
  active_ = -1;
  Input::setPadConnected(false);
  // pads_ is in the order of opening: with 3, 5 and 8 open and 8 removed, 5 takes over. As active_
  // is already -1, use() reports the connection anew.
  if (!pads_.empty()) use(pads_.size() - 1);
}

bool GamePads::handle(const SDL_Event& e) {
  switch (e.type) {
    // SDL puts a device index in this event, but an instance id in the removal event below.
    case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: remove(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.which != active_) {
        // A press on another pad makes it the one in use.
        if (!down) return true;
        auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == e.cbutton.which; });
        if (it == pads_.end()) return true;
        use(static_cast<size_t>(it - pads_.begin()));
      }
      // Sent even after use() has copied the state: SDL's state may already include a release
      // still waiting in the queue, and the press would be lost.
      Input::setPadButton(buttonFromSdl(e.cbutton.button), down);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Moving a stick or trigger on another pad does not make it the one in use; only a button
      // press does.
      if (e.caxis.which == active_)
        Input::setPadAxis(axisFromSdl(e.caxis.axis), axisValue(e.caxis.axis, e.caxis.value));
      return true;
    default: return false;
  }
}

void GamePads::afterEvents() {
  const Input::Rumble r = Input::lastRumble();
  // The count is compared, not the strengths, so asking twice for the same rumble plays it again.
  // Of several requests since the last call, only the latest is played.
  if (r.count == rumbleSeen_) return;
  // Marked as seen before looking for a pad: a request made with none connected is dropped, not
  // saved for the next one.
  rumbleSeen_ = r.count;
  const int i = activeIndex();
  if (i < 0) return;
  // Strengths must lie within 0 to 1 to fit 16 bits: 0.5 gives 32768.
  const auto motor = [](float strength) { return static_cast<Uint16>(std::lround(strength * 0xFFFF)); };
  // Capped at ten seconds: 0.25 gives 250 ms, 30 gives 10000 ms.
  const auto ms = static_cast<Uint32>(std::lround(std::min(r.seconds, 10.0f) * 1000.0f));
  SDL_GameControllerRumble(pads_[static_cast<size_t>(i)].controller, motor(r.strong), motor(r.weak), ms);
}

}  // namespace engine
