#pragma once
// The game's short messages ("+3000", "Login failed", ...). The garage's message window
// shows them while one exists (it sets itself as the presenter when created and clears it
// when destroyed); anywhere else, a race for instance, they show as the system's notice.
#include <functional>
#include <string>

namespace game {

class Toast {
 public:
  static inline std::function<void(const std::string&)> presenter;
  static void Show(const std::string& text);
};

}  // namespace game
