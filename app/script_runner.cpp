#include "app/script_runner.h"

#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/automation.h"
#include "platform/desktop_host.h"

namespace app {

namespace {
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

std::optional<std::string> ScriptRunner::load(const std::filesystem::path& file) {
  file_ = file.string();
  std::ifstream in(file);
  if (!in) return "cannot read the script " + file_;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    text = trim(text);
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    Line line{number, "", "", ""};
    words >> line.command >> line.name;
    std::getline(words, line.rest);
    line.rest = trim(line.rest);
    static const char* kCommands[] = {"wait", "click", "press", "release", "key", "screenshot", "dump-ui", "expect-text",
                                      "host-message", "wait-for"};
    bool known = false;
    for (const char* c : kCommands) known = known || line.command == c;
    auto where = file_ + ":" + std::to_string(number) + ": ";
    if (!known) return where + "unknown command \"" + line.command + "\"";
    if (line.name.empty()) return where + line.command + " needs an argument";
    if (line.command == "wait-for") {
      try {
        size_t used = 0;
        double s = std::stod(line.rest, &used);
        if (used != line.rest.size() || s < 0) throw std::invalid_argument("");
      } catch (...) {
        return where + "wait-for needs a widget and a number of seconds, not \"" + line.rest + "\"";
      }
    }
    if (line.command == "wait") {
      try {
        size_t used = 0;
        double s = std::stod(line.name, &used);
        if (used != line.name.size() || s < 0) throw std::invalid_argument("");
      } catch (...) {
        return where + "wait needs a number of seconds, not \"" + line.name + "\"";
      }
    }
    if (line.command == "key") {
      if (engine::keyFromName(line.name) == engine::Key::Unknown) return where + "unknown key \"" + line.name + "\"";
      if (line.rest != "down" && line.rest != "up") return where + "key needs down or up";
    }
    lines_.push_back(line);
  }
  return std::nullopt;
}

ScriptRunner::Status ScriptRunner::fail(const Line& line, const std::string& why) {
  failure_ = file_ + ":" + std::to_string(line.number) + ": " + why;
  return Status::Failed;
}

ScriptRunner::Status ScriptRunner::beforeFrame(engine::World& world, engine::Renderer* renderer) {
  const double now = world.clock().unscaledTime;
  if (waitUntil_ >= 0) {
    if (now + 1e-9 < waitUntil_) return Status::Running;
    waitUntil_ = -1;
  }
  if (!waitFor_.empty()) {
    const engine::Object* o = engine::ui::findWidget(world, waitFor_);
    if (!o || !o->activeInHierarchy()) {
      if (now < waitForUntil_) return Status::Running;
      std::string name = waitFor_;
      waitFor_.clear();
      return fail(lines_[next_ - 1], "\"" + name + "\" did not show in time");
    }
    waitFor_.clear();
  }
  if (screenshotPending_) {
    if (renderer && renderer->screenshotPending()) return Status::Running;
    screenshotPending_ = false;
    if (renderer && !renderer->lastScreenshotOk()) return fail(lines_[next_ - 1], "cannot write the screenshot");
  }
  while (next_ < lines_.size()) {
    const Line& line = lines_[next_++];
    const std::string& c = line.command;
    if (c == "wait") {
      waitUntil_ = now + std::stod(line.name);
      return Status::Running;
    }
    if (c == "wait-for") {
      waitFor_ = line.name;
      waitForUntil_ = now + std::stod(line.rest);
      return Status::Running;
    }
    if (c == "click" || c == "press" || c == "release") {
      std::string error = c == "click"   ? engine::ui::click(world, line.name)
                          : c == "press" ? engine::ui::press(world, line.name)
                                         : engine::ui::release(world, line.name);
      if (!error.empty()) return fail(line, c + " " + line.name + ": " + error);
    } else if (c == "key") {
      engine::Input::setKey(engine::keyFromName(line.name), line.rest == "down");
    } else if (c == "screenshot") {
      if (!renderer) return fail(line, "screenshot needs a window (run without --headless)");
      renderer->requestScreenshot(line.name);
      screenshotPending_ = true;
      return Status::Running;
    } else if (c == "dump-ui") {
      std::ofstream out(line.name);
      if (!out) return fail(line, "cannot write " + line.name);
      out << engine::ui::dumpUi(world).dump(2) << "\n";
    } else if (c == "host-message") {
      platform::DesktopHost::instance().sendMessage(line.name);
    } else if (c == "expect-text") {
      auto text = engine::ui::textOf(world, line.name);
      if (!text) return fail(line, "no widget named \"" + line.name + "\"");
      if (*text != line.rest) return fail(line, line.name + " shows \"" + *text + "\", expected \"" + line.rest + "\"");
    }
  }
  return Status::Done;
}

}  // namespace app
