/*
 * Hands out the installed host, which its installer still owns, or the desktop one, and passes
 * host messages to scene objects.
 */
#include "platform/host.h"

#include "engine/core/world.h"
#include "platform/desktop_host.h"

namespace platform {

namespace {
Host* g_installed = nullptr;
}

Host& Host::current() { return g_installed ? *g_installed : DesktopHost::instance(); }
void Host::install(Host* host) { g_installed = host; }

bool deliverHostMessage(engine::World& world, const std::string& objectName, const std::string& message) {
  engine::Object* target = world.findByName(objectName);
  // A missing object and an object without a receiver give the same result.
  HostMessageReceiver* receiver = target ? target->get<HostMessageReceiver>() : nullptr;
  if (!receiver) return false;
  receiver->ReceiveFromAndroid(message);
  return true;
}

}  // namespace platform
