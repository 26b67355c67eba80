/*
 * Prints tagged lines to stderr; two process-wide flags gate info and debug, while warnings and
 * errors ignore both.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine::log {
namespace {
bool g_debug = true;
bool g_quiet = false;
void write(const char* level, std::string_view m) {
  // The precision passes the length along, since a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(m.size()), m.data());
}
}  // namespace

void info(std::string_view m) {
  if (!g_quiet) write("info", m);
}
void warn(std::string_view m) { write("warn", m); }
void error(std::string_view m) { write("error", m); }
void debug(std::string_view m) {
  if (g_debug && !g_quiet) write("debug", m);
}
void setDebugEnabled(bool enabled) { g_debug = enabled; }
bool debugEnabled() { return g_debug; }
void setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace engine::log
