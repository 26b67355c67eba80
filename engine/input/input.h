#pragma once
// Input as the game reads it: keys, the named axis "Horizontal", mouse, touches, device tilt,
// the game pad (the one in use: its buttons, sticks and triggers, its coming and going, the
// rumble asked of it) and the back key. The platform backend (SDL) or a script writes it;
// beginFrame() turns the writes since the last frame into this frame's "went down" and "went
// up" edges. Screen positions are pixels with the origin at the bottom-left, y up.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/pad.h"
#include "engine/math/math.h"

namespace engine {

enum class Key {
  Unknown,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftCtrl, RightCtrl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "left", "space", "a", "escape", "shift" (left shift), ...; Unknown for anything else.
Key keyFromName(std::string_view name);
std::string_view keyName(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// How the keyboard's "Horizontal" axis answers a held key. It eases in, slowly at first, to
// `plateau` over `easeIn` seconds (a tap only nudges, a short hold is a steady lane change),
// then climbs on to full over `climb` more seconds (a long hold still reaches full lock);
// let go, it returns to 0 at `returnRate` a second (the move stops where the key is let go).
// Pressing the other way snaps through 0 and starts the ease-in again.
struct AxisResponse {
  float easeIn = 0.18f;
  float plateau = 0.65f;
  float climb = 1.5f;
  float returnRate = 8.0f;
  // The axis after a key has been held this long from rest.
  float afterHolding(float seconds) const;
  // How long a key must have been held from rest to bring the axis to `value` (0..1).
  float heldFor(float value) const;
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- reading ---
  static bool key(Key k);
  static bool keyDown(Key k);
  static bool keyUp(Key k);
  // "Horizontal": −1..1 from Left/Right, A/D and the pad's d-pad, shaped by the axis response
  // (below); or the pad's left stick, shaped (shapeStick), whenever it leans further than that.
  // Unknown names read 0.
  static float axis(std::string_view name);
  static const AxisResponse& axisResponse();
  static void setAxisResponse(const AxisResponse& response);
  // The rule of "Horizontal" for a reader that steps it at its own pace (the race's physics
  // steps): what its keys hold now (−1 Left, A or the d-pad's left; 1 the right ones; 0 neither
  // or both), one step of `seconds` of the keys' part from `value` toward `target` by the axis
  // response, and the axis from the keys' part and the left stick's lean (the stick, shaped,
  // whenever it leans further).
  static float horizontalTarget();
  static float stepHorizontal(float value, float target, float seconds);
  static float horizontalWithStick(float keys, float stickLean);
  static Vec2 mousePosition();
  static bool mouseButton(int button);
  static bool mouseButtonDown(int button);
  static bool mouseButtonUp(int button);
  static const std::vector<Touch>& touches();
  // Device acceleration in g (x to the right of the screen, y up the screen, z out of it).
  static Vec3 acceleration();
  static bool hasAccelerometer();
  // The back key (Escape on a desktop, the pad's B) went down this frame.
  static bool backPressed();
  // Something in front of the game (a screen of the phone's own) took this frame's key
  // presses: for the rest of the frame no key or pad button reads as having gone down. Held
  // keys and releases are left as they are.
  static void takeKeyPresses();
  // One key's or pad button's press of this frame was used (the menu focus pressed its
  // widget with it): for the rest of the frame it reads as not having gone down.
  static void takeKeyPress(Key k);
  static void takePadPress(PadButton b);

  // The game pad (unplugged, its buttons are let go and its axes centred).
  static bool padConnected();
  // A pad was plugged in (or the one in use unplugged) since the last frame.
  static bool padAdded();
  static bool padRemoved();
  static bool padButton(PadButton b);
  static bool padButtonDown(PadButton b);
  static bool padButtonUp(PadButton b);
  // As the pad reports it, without a dead zone (see PadAxis for the ranges).
  static float padAxis(PadAxis a);
  // Asks the pad to rumble: each motor's strength 0..1 (the strong, low one and the weak,
  // high one) for a while. The backend plays it on a pad that has motors; the last request
  // and how many were made stay readable (tests, a pad without motors).
  struct Rumble {
    float strong = 0, weak = 0, seconds = 0;
    int count = 0;  // requests since reset
  };
  static void rumble(float strong, float weak, float seconds);
  static Rumble lastRumble();

  // --- writing (backends, scripts, tests) ---
  static void beginFrame(float unscaledDelta);
  static void setKey(Key k, bool down);
  static void setMousePosition(const Vec2& p);
  static void setMouseButton(int button, bool down);
  static void setTouch(int fingerId, const Vec2& position, TouchPhase phase);
  static void setAcceleration(const Vec3& a, bool present = true);
  // Plugging in (true) or unplugging (false) the pad in use; unplugging lets go of every
  // button and centres every axis.
  static void setPadConnected(bool connected);
  static void setPadButton(PadButton b, bool down);
  static void setPadAxis(PadAxis a, float value);
  static void reset();
};

}  // namespace engine
