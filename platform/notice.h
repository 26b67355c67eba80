#pragma once
// The system's own short message at the bottom of the screen (Android's toast): what the
// desktop stand-ins say about themselves ("Copied to the clipboard", "Signed in as ...") and
// the game's own toasts where no game screen shows them. One at a time; a new one replaces
// the last. Tests read what was shown.
#include <string>
#include <vector>

namespace platform {

class Notice {
 public:
  static void show(const std::string& text, double seconds = 2.5);
  // Every notice shown since the last reset, oldest first.
  static const std::vector<std::string>& shown();
  static void reset();
};

}  // namespace platform
