#pragma once
#include <filesystem>

#include "app/options.h"

namespace app {

// Runs the game until it quits; returns the process exit code.
int run(const Options& options, const std::filesystem::path& exeDir);

}  // namespace app
