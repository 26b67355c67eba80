/*
 * Keeps one unowned pointer to the installed analytics, read on each current() call, so track()
 * follows a swap immediately.
 */
#include "platform/analytics.h"

#include "platform/desktop_analytics.h"

namespace platform {

namespace {
Analytics* g_installed = nullptr;
}

Analytics& Analytics::current() { return g_installed ? *g_installed : DesktopAnalytics::instance(); }
void Analytics::install(Analytics* analytics) { g_installed = analytics; }

}  // namespace platform
