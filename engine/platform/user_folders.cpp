/*
 * Builds per-user folder paths from environment variables, falling back step by step; nothing is
 * created on disk.
 */
#include "engine/platform/user_folders.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
// An empty variable counts as unset; otherwise an empty XDG_DATA_HOME would yield just the app's
// name, a path relative to the working folder.
const char* variable(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

std::filesystem::path userDataFolder(std::string_view app) {
  if (const char* xdg = variable("XDG_DATA_HOME")) return std::filesystem::path(xdg) / app;
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::current_path() / (std::string(app) + "-data");
}

std::filesystem::path userCacheFolder(std::string_view app) {
  if (const char* xdg = variable("XDG_CACHE_HOME")) return std::filesystem::path(xdg) / app;
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".cache" / app;
  return {};
}

}  // namespace engine
