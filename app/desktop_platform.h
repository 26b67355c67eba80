#pragma once
// Sets the desktop's stand-ins for the phone up for one run of the game: analytics lines in
// the data folder, the ad network's fill, the game services' leaderboards in the profile's
// file, the consent check's answer and the privacy address, the share sheet and browser
// (real only with a window on a display), and the dispatcher that delivers their answers.
#include <filesystem>

#include "app/options.h"

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace app {

class DesktopPlatform {
 public:
  DesktopPlatform(const Options& o, const std::filesystem::path& dataDir, engine::KeyValueStore& store,
                  engine::World& world, bool systemAccess);
  // Lets go of the store and the world before they end.
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // After the boot: an account signed in at the last run signs in again.
  void resumeSessions();

 private:
  engine::World& world_;
};

}  // namespace app
