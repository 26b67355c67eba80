// The game's entry point: reads the command line, opens the profile, and runs the loop.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>

#include "app/options.h"
#include "app/run.h"
#include "engine/platform/heap_policy.h"

int main(int argc, char** argv) {
  engine::settleHeapForLongRuns();
  std::optional<int> exitCode;
  app::Options options = app::parseOptions(argc, argv, exitCode);
  if (exitCode) return *exitCode;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  int code = 1;
  try {
    // The run has closed its profile when it returns, so a signal during the closing counts.
    code = app::run(options, ec ? std::filesystem::current_path() : exe.parent_path());
  } catch (const std::exception& e) {
    // Unwinding has closed the profile cleanly; the player gets one line, not an abort.
    std::fprintf(stderr, "highway: internal error: %s\n", e.what());
  }
  return app::exitCodeOnceClosed(code);
}
