/*
 * Ties the dispatcher and the overlay keys to a world, and puts the process-wide platform
 * singletons back to their defaults. An attach and its detach must be given the same world; the
 * reset takes none, because it works on the singletons themselves.
 */
#include "platform/desktop.h"

#include "platform/ad_network.h"
#include "platform/analytics.h"
#include "platform/desktop_ad_network.h"
#include "platform/desktop_analytics.h"
#include "platform/desktop_game_services.h"
#include "platform/desktop_host.h"
#include "platform/desktop_sharing.h"
#include "platform/dispatcher.h"
#include "platform/game_services.h"
#include "platform/host.h"
#include "platform/notice.h"
#include "platform/overlay_keys.h"
#include "platform/sharing.h"

namespace platform {

void attachDesktop(engine::World& world) {
  Dispatcher::instance().attach(world);
  OverlayKeys::instance().attach(world);
}

void detachDesktop(engine::World& world) {
  Dispatcher::instance().detach(world);
  OverlayKeys::instance().detach(world);
}

void resetDesktop() {
  AdNetwork::install(nullptr);
  Analytics::install(nullptr);
  GameServices::install(nullptr);
  Host::install(nullptr);
  Sharing::install(nullptr);
  // Reached through their own instance() rather than current(), so the desktop objects are reset
  // even if others had been installed.
  DesktopAdNetwork::instance().reset();
  DesktopAnalytics::instance().reset();
  DesktopGameServices::instance().reset();
  DesktopHost::instance().reset();
  DesktopSharing::instance().reset();
  Notice::reset();
  Dispatcher::instance().clear();
}

}  // namespace platform
