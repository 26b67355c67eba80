#include "game/services/logs.h"

#include "engine/core/device.h"
#include "engine/ui/gui.h"

namespace game {

Log* Log::Instance = nullptr;
std::string LogsYm::logstr;

void Log::BugLog(const std::string& str) {
  if (!Instance) return;
  Instance->sb += "\n" + str;
  if (Instance->text) Instance->text(Instance->sb);
}

void LogsYm::onGui() {
  // The whole screen, taken when the class is first used; red text, size 40, no background.
  static const engine::UiRect rect{0, 0, static_cast<float>(engine::Device::screenWidth()),
                                   static_cast<float>(engine::Device::screenHeight())};
  engine::GuiStyle style;
  style.fontSize = 40;
  style.color = engine::Vec4(1, 0, 0, 1);
  engine::Gui::label(rect, logstr, style);
}

}  // namespace game
