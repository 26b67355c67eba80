#pragma once
// Analytics: on a phone an SDK sends these to the maker's dashboard; on the desktop they are
// kept in memory (for tests) and traced to the debug log.
#include <string>
#include <vector>

namespace platform {

class Analytics {
 public:
  struct Event {
    std::string name;
    std::string label;
  };
  static void start(const std::string& appKey, const std::string& channel);
  static void profileSignIn(const std::string& name);
  static void event(const std::string& name, const std::string& label = "");

  static bool started();
  static const std::string& appKey();
  static const std::string& profileName();
  static int startCount();
  static const std::vector<Event>& events();
  static void reset();
};

}  // namespace platform
