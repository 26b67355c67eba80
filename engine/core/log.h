#pragma once
// The one small logger. Errors and warnings always reach stderr; the debug channel is the
// engine log the game writes to and switches off at boot.
#include <string_view>

namespace engine::log {

void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);
// Game-side trace (missing sounds and the like); silent once setDebugEnabled(false).
void debug(std::string_view message);
void setDebugEnabled(bool enabled);
bool debugEnabled();
// Silences info as well (tests, --json runs whose stdout must stay clean use stderr anyway).
void setQuiet(bool quiet);

}  // namespace engine::log
