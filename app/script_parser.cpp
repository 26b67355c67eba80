/*
 * Splits the text of a script into command, name and rest, line by line, and checks each line
 * before storing it, stopping at the first bad one. The result is empty on success, or one message
 * that starts with the file and the line number. Numbers are only checked here: the parsed values
 * are dropped and the stored lines keep their text. Whether a named widget exists is not checked.
 */
#include "app/script_parser.h"

#include <cmath>
#include <sstream>

#include "app/printable.h"
#include "engine/input/input.h"

namespace app {

namespace {
std::string trim(const std::string& s) {
  // The carriage return is in the set because getline cuts at the newline only, so CRLF endings
  // leave one on each line.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Seconds written as a plain number: finite, from 0 to the longest wait.
bool waitSeconds(const std::string& word, double& out) {
  try {
    size_t used = 0;
    out = std::stod(word, &used);
    // stod stops at the first character it cannot use, so "5s" gives 5 with used at 1 of 2 and is
    // refused; it also reads "inf" and "nan", which isfinite turns away.
    return used == word.size() && std::isfinite(out) && out >= 0 && out <= MaxScriptWait;
  } catch (...) {
    return false;
  }
}
// An axis value written as a plain number from low to 1.
bool axisValue(const std::string& word, double low, double& out) {
  try {
    size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out) && out >= low && out <= 1;
  } catch (...) {
    return false;
  }
}
}  // namespace

std::optional<std::string> parseScript(std::string_view script, const std::string& file, std::vector<ScriptLine>& lines) {
  lines.clear();
  // An editor's UTF-8 byte-order mark.
  if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
  std::istringstream in{std::string(script)};
  std::string text;
  int number = 0;
  static const char* kCommands[] = {"wait",    "click",       "press",        "release",  "key", "screenshot",
                                    "dump-ui", "expect-text", "host-message", "wait-for", "pad", "pad-axis"};
  while (std::getline(in, text)) {
    // Counted before blank lines and comments are skipped, so the number in a message matches the
    // one an editor shows.
    ++number;
    text = trim(text);
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    ScriptLine line{number, "", "", ""};
    words >> line.command >> line.name;
    // Takes all that is left, inner spaces included: "expect-text title Game over" gives the name
    // "title" and the rest "Game over".
    std::getline(words, line.rest);
    line.rest = trim(line.rest);
    bool known = false;
    for (const char* c : kCommands) known = known || line.command == c;
    auto where = printable(file, 200) + ":" + std::to_string(number) + ": ";
    auto fail = [&](const std::string& why) {
      // The lines already accepted go too, so a refused script leaves no partial list behind.
      lines.clear();
      return where + why;
    };
    if (!known) return fail("unknown command \"" + printable(line.command) + "\"");
    if (line.name.empty()) return fail(line.command + " needs an argument");
    double seconds = 0;
    if (line.command == "wait" && !waitSeconds(line.name, seconds))
      return fail("wait needs a number of seconds from 0 to " + std::to_string(static_cast<int>(MaxScriptWait)) +
                  ", not \"" + printable(line.name) + "\"");
    // The name is the widget here, so the time is in the rest; when it is left out, stod throws on
    // the empty word and the line is refused.
    if (line.command == "wait-for" && !waitSeconds(line.rest, seconds))
      return fail("wait-for needs a widget and a number of seconds from 0 to " +
                  std::to_string(static_cast<int>(MaxScriptWait)) + ", not \"" + printable(line.rest) + "\"");
    if (line.command == "key") {
      if (engine::keyFromName(line.name) == engine::Key::Unknown)
        return fail("unknown key \"" + printable(line.name) + "\"");
      if (line.rest != "down" && line.rest != "up") return fail("key needs down or up");
    }
    if (line.command == "pad") {
      const bool plug = line.name == "connect" || line.name == "disconnect";
      if (!plug && engine::padButtonFromName(line.name) == engine::PadButton::Count)
        return fail("unknown pad button \"" + printable(line.name) + "\"");
      if (plug && !line.rest.empty()) return fail("pad " + line.name + " takes nothing more");
      if (!plug && line.rest != "down" && line.rest != "up") return fail("pad needs down or up");
    }
    if (line.command == "pad-axis") {
      const engine::PadAxis axis = engine::padAxisFromName(line.name);
      if (axis == engine::PadAxis::Count) return fail("unknown pad axis \"" + printable(line.name) + "\"");
      const bool trigger = axis == engine::PadAxis::LeftTrigger || axis == engine::PadAxis::RightTrigger;
      double value = 0;
      // A trigger starts at 0 and the other axes at -1, so -0.5 is refused for a trigger and
      // accepted for the rest.
      if (!axisValue(line.rest, trigger ? 0.0 : -1.0, value))
        return fail(std::string("pad-axis ") + line.name + " needs a number from " + (trigger ? "0" : "-1") +
                    " to 1, not \"" + printable(line.rest) + "\"");
    }
    lines.push_back(line);
  }
  return std::nullopt;
}

}  // namespace app
