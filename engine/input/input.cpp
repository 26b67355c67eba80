/*
 * Turns raw keyboard, mouse, touch and gamepad writes into a per-frame picture that game code
 * queries. The set functions record what a device did; beginFrame converts buttons and touches
 * into current state and press or release edges, then advances the smoothed horizontal axis.
 * Pointer position, acceleration, pad axes and the connected flag skip that step, so a new write
 * to them shows at once. All of it lives in one process-wide State reached through st().
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);

// Buttons pass through in two stages: held and pressedSince gather writes between frames, and
// beginFrame derives now, down and up from them. Without pressedSince a tap shorter than a frame
// would vanish, because held is already false again.
struct State {
  std::array<bool, kKeys> held{};        // as written by the backend
  std::array<bool, kKeys> now{};         // this frame
  std::array<bool, kKeys> pressedSince{};// went down (and maybe up again) since the last frame
  std::array<bool, kKeys> down{}, up{};  // this frame's edges
  std::array<bool, 3> mouseHeld{}, mouseNow{}, mousePressedSince{}, mouseDown{}, mouseUp{};
  Vec2 mouse{0};
  std::vector<Touch> pending;  // touches written since the last frame
  std::vector<Touch> touches;
  Vec3 accel{0, -1, 0};
  bool hasAccel = false;
  // The ramp of the keys and D-pad only. axis() mixes in the stick on each read, so the stick
  // never feeds back into it.
  float horizontal = 0;
  AxisResponse response;
  // The pad: held, this frame, pressed since the last frame, this frame's edges; as keys.
  std::array<bool, kPadButtons> padHeld{}, padNow{}, padPressedSince{}, padDown{}, padUp{};
  std::array<float, kPadAxes> padAxes{};
  bool padConnected = false;
  bool padAddedSince = false, padRemovedSince = false, padAdded = false, padRemoved = false;
  Input::Rumble rumble;
};
State& st() {
  static State s;
  return s;
}
size_t ix(Key k) { return static_cast<size_t>(k); }
size_t ix(PadButton b) { return static_cast<size_t>(b); }
bool known(PadButton b) { return ix(b) < kPadButtons; }

constexpr const char* kNames[] = {
    "unknown", "left", "right", "up", "down",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "backspace", "tab", "shift", "rightshift", "ctrl", "rightctrl",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
// Catches a key added without a name, but not a wrong order: kNames must follow the order of Key.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeys);
static_assert(sizeof(bool) == 1, "key flags are handled as bytes");
}  // namespace

Key keyFromName(std::string_view name) {
  std::string lower(name);
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "enter") lower = "return";
  if (lower == "esc") lower = "escape";
  if (lower == "leftshift") lower = "shift";
  for (size_t i = 1; i < kKeys; ++i)
    if (lower == kNames[i]) return static_cast<Key>(i);
  return Key::Unknown;
}

std::string_view keyName(Key k) { return kNames[ix(k) < kKeys ? ix(k) : 0]; }

bool Input::key(Key k) { return st().now[ix(k)]; }
bool Input::keyDown(Key k) { return st().down[ix(k)]; }
bool Input::keyUp(Key k) { return st().up[ix(k)]; }

float Input::axis(std::string_view name) {
  if (name != "Horizontal") return 0.0f;
  return horizontalWithStick(st().horizontal, st().padAxes[static_cast<size_t>(PadAxis::LeftX)]);
}
const AxisResponse& Input::axisResponse() { return st().response; }
void Input::setAxisResponse(const AxisResponse& response) { st().response = response; }

// A quadratic rise to plateau over easeIn, then a straight line to 1 over climb. With easeIn 0.2,
// plateau 0.5 and climb 1, 0.1 s gives 0.5 * 0.5 * 0.5 = 0.125 and 0.7 s gives 0.5 + 0.5 * 0.5 =
// 0.75. An easeIn of 0 never enters the first branch, so nothing divides by it.
float AxisResponse::afterHolding(float seconds) const {
  const float t = std::max(0.0f, seconds);
  if (t < easeIn) {
    const float u = t / easeIn;
    return plateau * u * u;
  }
  if (climb <= 0) return 1.0f;
  return std::min(1.0f, plateau + (1.0f - plateau) * (t - easeIn) / climb);
}

// The inverse of afterHolding. With the same numbers, 0.125 gives 0.2 * sqrt(0.25) = 0.1 s and
// 0.75 gives 0.2 + 0.25 / 0.5 = 0.7 s. The checks on plateau keep 0 and 1 from causing a division
// by zero.
float AxisResponse::heldFor(float value) const {
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (v <= plateau) return plateau > 0 ? easeIn * std::sqrt(v / plateau) : 0.0f;
  return easeIn + (plateau < 1 ? climb * (v - plateau) / (1.0f - plateau) : 0.0f);
}

// Reads the now flags, so beginFrame must refresh keys and pad before using it. Left and A
// together still count once, and opposite directions cancel to 0.
float Input::horizontalTarget() {
  const State& s = st();
  float target = 0;
  if (s.now[ix(Key::Left)] || s.now[ix(Key::A)] || s.padNow[ix(PadButton::DpadLeft)]) target -= 1;
  if (s.now[ix(Key::Right)] || s.now[ix(Key::D)] || s.padNow[ix(PadButton::DpadRight)]) target += 1;
  return target;
}

float Input::stepHorizontal(float value, float target, float seconds) {
  // Held, it follows the response curve on from where it stands (so a key pressed again while
  // the axis returns carries on from there); let go (or both ways held), it returns to 0;
  // reversed, it snaps through 0.
  const AxisResponse& r = st().response;
  if (target == 0) return moveTowards(value, 0, r.returnRate * seconds);
  const float along = value * target > 0 ? std::fabs(value) : 0.0f;
  // Turns the current magnitude into a hold time, adds the step and reads the curve again. With
  // easeIn 0.2 and plateau 0.5, a value of 0.125 stands at 0.1 s; a step of 0.05 s gives 0.5 *
  // 0.75 * 0.75, about 0.28.
  return target * r.afterHolding(r.heldFor(along) + seconds);
}

float Input::horizontalWithStick(float keys, float stickLean) {
  const float stick = shapeStick(stickLean);
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

Vec2 Input::mousePosition() { return st().mouse; }
bool Input::mouseButton(int b) { return b >= 0 && b < 3 && st().mouseNow[static_cast<size_t>(b)]; }
bool Input::mouseButtonDown(int b) { return b >= 0 && b < 3 && st().mouseDown[static_cast<size_t>(b)]; }
bool Input::mouseButtonUp(int b) { return b >= 0 && b < 3 && st().mouseUp[static_cast<size_t>(b)]; }
const std::vector<Touch>& Input::touches() { return st().touches; }
Vec3 Input::acceleration() { return st().accel; }
bool Input::hasAccelerometer() { return st().hasAccel; }
bool Input::backPressed() { return keyDown(Key::Escape) || padButtonDown(PadButton::B); }
// Consumes the press edges, so later readers in the same frame, backPressed included, see no new
// press. Held state and release edges stay.
void Input::takeKeyPresses() {
  st().down.fill(false);
  st().padDown.fill(false);
}
void Input::takeKeyPress(Key k) {
  if (ix(k) < kKeys) st().down[ix(k)] = false;
}
void Input::takePadPress(PadButton b) {
  if (known(b)) st().padDown[ix(b)] = false;
}

bool Input::padConnected() { return st().padConnected; }
bool Input::padAdded() { return st().padAdded; }
bool Input::padRemoved() { return st().padRemoved; }
bool Input::padButton(PadButton b) { return known(b) && st().padNow[ix(b)]; }
bool Input::padButtonDown(PadButton b) { return known(b) && st().padDown[ix(b)]; }
bool Input::padButtonUp(PadButton b) { return known(b) && st().padUp[ix(b)]; }
float Input::padAxis(PadAxis a) {
  const auto i = static_cast<size_t>(a);
  return i < kPadAxes ? st().padAxes[i] : 0.0f;
}
// The count rises on each request, so two with equal values can still be told apart.
void Input::rumble(float strong, float weak, float seconds) {
  Rumble& r = st().rumble;
  r.strong = std::clamp(strong, 0.0f, 1.0f);
  r.weak = std::clamp(weak, 0.0f, 1.0f);
  r.seconds = std::max(0.0f, seconds);
  ++r.count;
}
Input::Rumble Input::lastRumble() { return st().rumble; }

void Input::beginFrame(float dt) {
  State& s = st();
  // A press and release between two frames still counts as going down, then up. Eight keys at
  // a time: each flag is a byte of 0 or 1, so the rule works on the bytes of a word at once.
  auto edges = [&s](size_t i, size_t n) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    uint64_t was = 0, held = 0, pressed = 0;
    std::memcpy(&was, &s.now[i], n);
    std::memcpy(&held, &s.held[i], n);
    std::memcpy(&pressed, &s.pressedSince[i], n);
    // The mask keeps only the lowest bit of each byte, since ~was sets the others too and a bool
    // must stay 0 or 1. A key already down gets no new edge when it is reported down again.
    const uint64_t down = ~was & (held | pressed) & kOnes;
    // The second half covers the tap: was 0, held 0 and pressed 1 give both down and up in one
    // frame, while now stays 0.
    const uint64_t up = ((was & ~held) | (~was & pressed & ~held)) & kOnes;
    std::memcpy(&s.now[i], &held, n);
    std::memcpy(&s.down[i], &down, n);
    std::memcpy(&s.up[i], &up, n);
    std::memset(&s.pressedSince[i], 0, n);
  };
  size_t first = 0;
  for (; first + 8 <= kKeys; first += 8) edges(first, 8);
  // The 62 key names make seven full words and a tail of 6; copying 8 bytes there would run past
  // the arrays.
  if (first < kKeys) edges(first, kKeys - first);
  for (size_t i = 0; i < 3; ++i) {
    bool was = s.mouseNow[i];
    s.mouseNow[i] = s.mouseHeld[i];
    s.mouseDown[i] = !was && (s.mouseNow[i] || s.mousePressedSince[i]);
    s.mouseUp[i] = (was && !s.mouseNow[i]) || (!was && s.mousePressedSince[i] && !s.mouseNow[i]);
    s.mousePressedSince[i] = false;
  }
  // Touches: what was written since the last frame, then fingers still down become stationary.
  std::vector<Touch> next;
  // An ended or canceled touch has had its frame and is dropped here, so a reused finger id starts
  // afresh below.
  for (auto& t : s.touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      Touch still = t;
      still.phase = TouchPhase::Stationary;
      still.deltaPosition = Vec2(0);
      next.push_back(still);
    }
  // Merged by finger id, so touches holds at most one entry per finger.
  for (auto& p : s.pending) {
    bool found = false;
    for (auto& t : next)
      if (t.fingerId == p.fingerId) {
        t.deltaPosition = p.position - t.position;
        t.position = p.position;
        t.phase = p.phase;
        found = true;
      }
    if (!found) next.push_back(p);
  }
  s.pending.clear();
  s.touches = std::move(next);

  // The pad's buttons, as the keys; its coming and going.
  for (size_t i = 0; i < kPadButtons; ++i) {
    const bool was = s.padNow[i];
    s.padNow[i] = s.padHeld[i];
    s.padDown[i] = !was && (s.padNow[i] || s.padPressedSince[i]);
    s.padUp[i] = (was && !s.padNow[i]) || (!was && s.padPressedSince[i] && !s.padNow[i]);
    s.padPressedSince[i] = false;
  }
  s.padAdded = std::exchange(s.padAddedSince, false);
  s.padRemoved = std::exchange(s.padRemovedSince, false);

  // The "Horizontal" axis, a frame's step of it.
  s.horizontal = stepHorizontal(s.horizontal, horizontalTarget(), dt);
}

void Input::setKey(Key k, bool down) {
  if (k == Key::Unknown || k == Key::Count) return;
  st().held[ix(k)] = down;
  if (down) st().pressedSince[ix(k)] = true;
}

void Input::setMousePosition(const Vec2& p) { st().mouse = p; }
void Input::setMouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  st().mouseHeld[static_cast<size_t>(b)] = down;
  if (down) st().mousePressedSince[static_cast<size_t>(b)] = true;
}
void Input::setTouch(int id, const Vec2& pos, TouchPhase phase) { st().pending.push_back({id, pos, Vec2(0), phase}); }
void Input::setAcceleration(const Vec3& a, bool present) {
  st().accel = a;
  st().hasAccel = present;
}
void Input::setPadConnected(bool connected) {
  State& s = st();
  if (connected) {
    s.padAddedSince = true;
  } else {
    s.padRemovedSince = true;
    // Releasing the buttons here makes the next beginFrame raise padUp for those that were down,
    // so none stays stuck after the pad goes.
    s.padHeld.fill(false);
    s.padAxes.fill(0.0f);
  }
  s.padConnected = connected;
}

void Input::setPadButton(PadButton b, bool down) {
  if (!known(b)) return;
  st().padHeld[ix(b)] = down;
  if (down) st().padPressedSince[ix(b)] = true;
}

void Input::setPadAxis(PadAxis a, float value) {
  const auto i = static_cast<size_t>(a);
  if (i >= kPadAxes) return;
  const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  // Non-finite values become 0 first, because std::clamp would let a NaN through. A trigger
  // reading of -0.3 becomes 0.
  st().padAxes[i] = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
}

// Also drops a custom axis response and the pad's connected flag, so they must be set again
// afterwards.
void Input::reset() { st() = State{}; }

}  // namespace engine
