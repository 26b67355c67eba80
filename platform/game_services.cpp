/*
 * Hands out the installed game services, or the desktop ones when none is installed; the installer
 * keeps ownership.
 */
#include "platform/game_services.h"

#include "platform/desktop_game_services.h"

namespace platform {

namespace {
GameServices* g_installed = nullptr;
}

GameServices& GameServices::current() { return g_installed ? *g_installed : DesktopGameServices::instance(); }
void GameServices::install(GameServices* services) { g_installed = services; }

}  // namespace platform
