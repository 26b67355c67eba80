#pragma once
// What the game may ask of the device: its name, the local date and time, the screen, and
// the screen-sleep setting. Tests can set the clock.
#include <optional>
#include <string>

namespace engine {

struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

class Device {
 public:
  static std::string name();
  static void setName(std::string name);  // tests and --device-name
  // Local wall-clock time, or the time set for tests.
  static DateTime localNow();
  static void setLocalNow(std::optional<DateTime> fixed);
  static int screenWidth();
  static int screenHeight();
  static void setScreenSize(int width, int height);  // the window backend keeps this current
  // Keeps the screen from dimming while the game runs.
  static void setNeverSleep(bool never);
  static bool neverSleep();
  static bool isAndroid();
};

}  // namespace engine
