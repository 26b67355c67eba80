/*
 * Keeps one unowned pointer to the installed network; each current() call reads it afresh, so a
 * swap takes effect at once.
 */
#include "platform/ad_network.h"

#include "platform/desktop_ad_network.h"

namespace platform {

namespace {
AdNetwork* g_installed = nullptr;
}

AdNetwork& AdNetwork::current() { return g_installed ? *g_installed : DesktopAdNetwork::instance(); }
void AdNetwork::install(AdNetwork* network) { g_installed = network; }

}  // namespace platform
