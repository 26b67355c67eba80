#include "game/core/logs.h"

namespace game {

Log* Log::Instance = nullptr;
std::string LogsYm::logstr;

void Log::BugLog(const std::string& str) {
  if (!Instance) return;
  Instance->sb += "\n" + str;
  if (Instance->text) Instance->text(Instance->sb);
}

void LogsYm::onGui() {
  // Drawn by the immediate-mode label once the UI layer is present: red, size 40, whole screen.
}

}  // namespace game
