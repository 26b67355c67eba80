#pragma once
// Runs the game's own binary from a test, as a shell would: HIGHWAY_APP when it is set, else
// app/highway of the build folder (where ctest runs the tests). For the tests that drive the
// game from the outside: its command line, scripts, exit codes and messages.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace app_runner {

inline std::string appPath() {
  const char* app = std::getenv("HIGHWAY_APP");
  return app ? app : "app/highway";
}

struct Run {
  int code;          // the exit code; -1 when the game did not exit by itself
  std::string text;  // what it wrote to the captured stream
};

enum class Capture { Stderr, Stdout };

// Runs a program with these arguments (the rest of a shell command line), with `env` settings
// ("NAME=value ...") in front, and captures one of its streams; the other is dropped.
inline Run runProgram(const std::string& exe, const std::string& args, Capture capture = Capture::Stderr,
                      const std::string& env = "") {
  const std::string cmd = (env.empty() ? "" : env + " ") + exe + " " + args +
                          (capture == Capture::Stderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string text;
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) text += buf.data();
  const int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The same for the game.
inline Run runApp(const std::string& args, Capture capture = Capture::Stderr, const std::string& env = "") {
  return runProgram(appPath(), args, capture, env);
}

}  // namespace app_runner
