/*
 * Configures the process-wide platform instances from the command line and the game settings, then
 * attaches them to the world. Those instances live on after this object and two of them are handed
 * the store's address, so the destructor resets them. Both the store and the world must outlive
 * this object.
 */
#include "app/desktop_platform.h"

#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "game/services/game_settings.h"
#include "platform/desktop.h"
#include "platform/desktop_ad_network.h"
#include "platform/desktop_analytics.h"
#include "platform/desktop_game_services.h"
#include "platform/desktop_host.h"
#include "platform/desktop_sharing.h"

namespace app {

DesktopPlatform::DesktopPlatform(const Options& o, const std::filesystem::path& dataDir, engine::KeyValueStore& store,
                                 engine::World& world, bool systemAccess)
    : world_(world) {
  const game::GameSettings& settings = game::GameSettings::get();
  platform::DesktopAnalytics::instance().setFile(dataDir / "analytics.jsonl");

  // The network serves as a publisher's real units are served (paced, videos of a real
  // length, so many a day), or in its test mode: everything at once, short videos.
  auto& ads = platform::DesktopAdNetwork::instance();
  const bool testMode = o.ads == "test";
  // Test mode is settled before the name lookup and fills as Ready; a name the lookup does not
  // know falls back to Ready as well.
  ads.setFill(testMode ? platform::AdFill::Ready : platform::adFillFromName(o.ads).value_or(platform::AdFill::Ready));
  ads.setStore(&store);
  if (testMode) {
    ads.setPacing({});
    ads.setVideoSeconds(settings.desktop.testVideoSeconds);
  } else {
    ads.setPacing({settings.desktop.interstitialFirstSeconds, settings.desktop.interstitialIntervalSeconds,
                   settings.desktop.rewardedVideosPerDay});
    ads.setVideoSeconds(settings.desktop.rewardedVideoSeconds);
  }

  auto& services = platform::DesktopGameServices::instance();
  services.setStore(&store);
  std::vector<platform::DesktopGameServices::Board> boards;
  for (auto& b : settings.leaderboards) boards.push_back({b.name, b.title});
  services.setLeaderboards(std::move(boards));

  auto& host = platform::DesktopHost::instance();
  host.setPrivacyPolicyUrl(settings.privacyPolicyUrl);
  // Either source is enough: --eea turns the answer on for this run, but leaving it out does not
  // switch off a setting that is on.
  host.setConsentAnswer(o.eea || settings.desktop.consentInEea, settings.desktop.consentCheckSeconds);

  platform::DesktopSharing::instance().setSystemAccess(systemAccess);
  // Attached last, so the world meets instances that are already configured.
  platform::attachDesktop(world);
}

void DesktopPlatform::resumeSessions() { platform::DesktopGameServices::instance().resumeSession(); }

DesktopPlatform::~DesktopPlatform() {
  // The reset runs while the instances are still attached to the world.
  platform::resetDesktop();
  platform::detachDesktop(world_);
}

}  // namespace app
