/*
 * Composes per-user folder paths from environment variables, XDG first and then HOME; it only
 * builds paths and creates nothing on disk.
 */
#include "engine/platform/user_folders.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
const char* variable(const char* name) {
  const char* v = std::getenv(name);
  // An empty value counts as unset: with HOME="" a plain join would give the relative path
  // .local/share/app, which would move with the working folder.
  return v && *v ? v : nullptr;
}

// The base directories' rule: a relative path in an XDG variable is invalid and ignored.
const char* xdgFolder(const char* name) {
  const char* v = variable(name);
  return v && std::filesystem::path(v).is_absolute() ? v : nullptr;
}
}  // namespace

std::filesystem::path userDataFolder(std::string_view app) {
  if (const char* xdg = xdgFolder("XDG_DATA_HOME")) return std::filesystem::path(xdg) / app;
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".local" / "share" / app;
  return std::filesystem::current_path() / (std::string(app) + "-data");
}

std::filesystem::path userCacheFolder(std::string_view app) {
  if (const char* xdg = xdgFolder("XDG_CACHE_HOME")) return std::filesystem::path(xdg) / app;
  if (const char* home = variable("HOME")) return std::filesystem::path(home) / ".cache" / app;
  // An empty path tells the caller there is no cache.
  return {};
}

}  // namespace engine
