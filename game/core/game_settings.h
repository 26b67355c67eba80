#pragma once
// The game's own settings that are not the player's: the analytics application key, the share
// text and store page, the privacy policy address. Read once from assets/config/game_settings.json.
#include <string>

namespace game {

struct GameSettings {
  std::string analyticsAppKey;
  std::string analyticsChannel = "Android";
  std::string packageName = "com.Brannoc.QuorvelGame";
  std::string shareText;
  std::string storePageUrl;
  std::string privacyPolicyUrl;

  // The settings file, or these defaults (and a warning) when it is missing or unreadable.
  static const GameSettings& get();
  static GameSettings load();
};

}  // namespace game
