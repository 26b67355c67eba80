#pragma once
// Input as the game reads it: keys, the named axis "Horizontal", mouse, touches, device tilt
// and the back key. The platform backend (SDL) or a script writes it; beginFrame() turns the
// writes since the last frame into this frame's "went down" and "went up" edges.
// Screen positions are pixels with the origin at the bottom-left, y up.
#include <optional>
#include <string_view>
#include <vector>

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
  // "Horizontal": −1..1 from Left/Right and A/D, easing toward the keys at 3 units a second
  // and snapping through 0 when reversed. Unknown names read 0.
  static float axis(std::string_view name);
  // What "Horizontal" eases toward now: −1 (Left or A held), 1 (Right or D), else 0; and the
  // easing itself, one step of `seconds` from `value`. A reader that must step the axis at
  // its own pace (the race's physics steps) runs the same rule on its own value.
  static float horizontalTarget();
  static float easeHorizontal(float value, float target, float seconds);
  static Vec2 mousePosition();
  static bool mouseButton(int button);
  static bool mouseButtonDown(int button);
  static bool mouseButtonUp(int button);
  static const std::vector<Touch>& touches();
  // Device acceleration in g (x to the right of the screen, y up the screen, z out of it).
  static Vec3 acceleration();
  static bool hasAccelerometer();
  // The back key (Escape on a desktop) went down this frame.
  static bool backPressed();
  // Something in front of the game (a screen of the phone's own) took this frame's key
  // presses: for the rest of the frame no key reads as having gone down. Held keys and
  // releases are left as they are.
  static void takeKeyPresses();

  // --- writing (backends, scripts, tests) ---
  static void beginFrame(float unscaledDelta);
  static void setKey(Key k, bool down);
  static void setMousePosition(const Vec2& p);
  static void setMouseButton(int button, bool down);
  static void setTouch(int fingerId, const Vec2& position, TouchPhase phase);
  static void setAcceleration(const Vec3& a, bool present = true);
  static void reset();
};

}  // namespace engine
