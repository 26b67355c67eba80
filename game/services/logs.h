#pragma once
// On-screen text logs for debug scenes: Log shows its lines in a text widget; LogsYm traces
// the advertisement calls and draws them as an immediate-mode label over the whole screen.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace game {

class Log : public engine::Component {
 public:
  static Log* Instance;
  // The widget that shows the text; set by the scene. Anything with a settable text.
  std::function<void(const std::string&)> text;
  std::string sb;

  static void BugLog(const std::string& str);
  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

class LogsYm : public engine::Component {
 public:
  static std::string logstr;
  static void Log(const std::string& str) { logstr += str + "\r\n"; }
  void onGui() override;
};

}  // namespace game
