/*
 * Picks the Sharing object in use: the installed one, or the desktop instance while none is
 * installed.
 */
#include "platform/sharing.h"

#include "platform/desktop_sharing.h"

namespace platform {

namespace {
Sharing* g_installed = nullptr;
}

Sharing& Sharing::current() { return g_installed ? *g_installed : DesktopSharing::instance(); }
void Sharing::install(Sharing* sharing) { g_installed = sharing; }

}  // namespace platform
