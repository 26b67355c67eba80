#pragma once
// The analytics SDK, as the game sees it: a start with the application key and a channel, a
// profile sign-in with the player's analytics name, and events with a name and an optional
// label. On the desktop, DesktopAnalytics appends each call as a line of JSON to a file in
// the data folder.
#include <string>

namespace platform {

class Analytics {
 public:
  virtual ~Analytics() = default;

  static Analytics& current();
  static void install(Analytics* analytics);  // null: back to the desktop one

  virtual void start(const std::string& appKey, const std::string& channel) = 0;
  virtual void profileSignIn(const std::string& name) = 0;
  virtual void event(const std::string& name, const std::string& label = "") = 0;

  // Shorthand for current().event(...), the call the game makes most.
  static void track(const std::string& name, const std::string& label = "") { current().event(name, label); }
};

}  // namespace platform
