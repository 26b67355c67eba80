/*
 * Plays a parsed script against the game a frame at a time. load fills lines_ once; beforeFrame,
 * called before each frame, first settles whatever wait an earlier command left behind, then runs
 * commands in order until one has to let frames pass, one fails or the script ends. Position and
 * pending waits live in members, so each call resumes where the last stopped.
 */
#include "app/script_runner.h"

#include <fstream>

#include "app/printable.h"
#include "engine/assets/regular_file.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/automation.h"
#include "engine/ui/ui_dump.h"
#include "platform/desktop_host.h"

namespace app {

std::optional<std::string> ScriptRunner::load(const std::filesystem::path& file) {
  file_ = file.string();
  // Only a regular file of a script's size: /dev/zero or a pipe would be read without end.
  std::string whyNot;
  auto text = engine::readRegularFile(file, whyNot, MaxScriptBytes);
  if (!text) return "script " + printable(file_, 200) + ": " + whyNot;
  return parseScript(*text, file_, lines_);
}

ScriptRunner::Status ScriptRunner::fail(const Line& line, const std::string& why) {
  failure_ = printable(file_, 200) + ":" + std::to_string(line.number) + ": " + why;
  return Status::Failed;
}

ScriptRunner::Status ScriptRunner::beforeFrame(engine::World& world, engine::Renderer* renderer) {
  const double now = world.clock().unscaledTime;
  if (waitUntil_ >= 0) {
    // The small tolerance absorbs rounding in a clock summed from frame steps: ten steps of 0.1
    // add up to 0.9999999999999999, which would otherwise cost a one-second wait an extra frame.
    if (now + 1e-9 < waitUntil_) return Status::Running;
    waitUntil_ = -1;
  }
  if (!waitFor_.empty()) {
    const engine::Object* o = engine::ui::findWidget(world, waitFor_);
    // The widget is looked for before the deadline is checked, so one that shows on the very frame
    // time runs out still counts.
    if (!o || !o->activeInHierarchy()) {
      if (now < waitForUntil_) return Status::Running;
      std::string name = waitFor_;
      waitFor_.clear();
      // next_ already points past the command that began the wait, so the line to blame is the one
      // before it.
      return fail(lines_[next_ - 1], "\"" + name + "\" did not show in time");
    }
    waitFor_.clear();
  }
  if (screenshotPending_) {
    // Later commands are held back until the renderer is done with the picture, as only then is
    // its result known.
    if (renderer && renderer->screenshotPending()) return Status::Running;
    screenshotPending_ = false;
    if (renderer && !renderer->lastScreenshotOk()) return fail(lines_[next_ - 1], "cannot write the screenshot");
  }
  while (next_ < lines_.size()) {
    // Advanced before the command runs, so one that returns Running is not started again on the
    // next call.
    const Line& line = lines_[next_++];
    const std::string& c = line.command;
    if (c == "wait") {
      // Even a wait of 0 ends this call, so at least one frame passes. std::stod throws on text
      // that is no number, so the parser must have checked it.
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
      if (!error.empty()) return fail(line, c + " " + printable(line.name) + ": " + printable(error, 200));
    } else if (c == "key") {
      engine::Input::setKey(engine::keyFromName(line.name), line.rest == "down");
    } else if (c == "pad") {
      if (line.name == "connect" || line.name == "disconnect")
        engine::Input::setPadConnected(line.name == "connect");
      else
        engine::Input::setPadButton(engine::padButtonFromName(line.name), line.rest == "down");
    } else if (c == "pad-axis") {
      engine::Input::setPadAxis(engine::padAxisFromName(line.name), std::stof(line.rest));
    } else if (c == "screenshot") {
      if (!renderer) return fail(line, "screenshot needs a window (run without --headless)");
      renderer->requestScreenshot(line.name);
      screenshotPending_ = true;
      return Status::Running;
    } else if (c == "dump-ui") {
      std::ofstream out(line.name);
      if (out) out << engine::ui::dumpUi(world).dump(2) << "\n";
      out.close();  // a full disk shows only here
      if (!out) return fail(line, "cannot write " + printable(line.name));
    } else if (c == "host-message") {
      platform::DesktopHost::instance().sendMessage(line.name);
    } else if (c == "expect-text") {
      auto text = engine::ui::textOf(world, line.name);
      // A missing widget is reported apart from one whose text is merely empty or different.
      if (!text) return fail(line, "no widget named \"" + printable(line.name) + "\"");
      if (*text != line.rest)
        return fail(line, printable(line.name) + " shows \"" + printable(*text, 200) + "\", expected \"" +
                              printable(line.rest, 200) + "\"");
    }
  }
  return Status::Done;
}

}  // namespace app
