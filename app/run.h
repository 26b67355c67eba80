#pragma once
#include <filesystem>

#include "app/options.h"

namespace app {

// Runs the game until it quits and closes its profile; returns the exit code of the run as it
// went (exitCodeOnceClosed adds an interruption).
int run(const Options& options, const std::filesystem::path& exeDir);

// The process exit code of a run that has closed everything: an INT or TERM that arrived at any
// moment of it, its closing included, makes it 128 + the signal (130 for Ctrl+C) when it would
// otherwise be 0. From here on such a signal ends the process as the signal does.
int exitCodeOnceClosed(int code);

}  // namespace app
