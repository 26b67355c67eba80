#pragma once
// Reading a --script: its text split into commands, each checked before the game starts, so a
// script that cannot be meant (an unknown command or key, a wait that never ends) stops at once
// with one line naming the file and the line. The commands are listed in script_runner.h.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptLine {
  int number = 0;  // in the file, from 1
  std::string command, name, rest;
};

// The longest single wait a script may ask for, in seconds.
constexpr double MaxScriptWait = 3600;
// The largest script file read; a script of a few thousand lines is a few dozen kilobytes.
constexpr size_t MaxScriptBytes = 1u << 20;

// Parses the script's text (`file` names it in messages); a byte-order mark at its start is
// not part of the first line. On a line that does not parse, the reason ("file:line: ...") and
// no lines.
std::optional<std::string> parseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& lines);

}  // namespace app
