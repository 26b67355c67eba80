/*
 * Lays the settings file over built-in defaults, key by key. get() loads on first use and keeps
 * the result, so later edits to the file wait for the next start.
 */
#include "game/core/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace game {

GameSettings GameSettings::load() {
  GameSettings s;
  const char* file = "config/game_settings.json";
  auto text = engine::Assets::readText(file);
  if (!text) {
    engine::log::warn(std::string("settings: ") + engine::Assets::pathOf(file).string() + " is missing; using defaults");
    return s;
  }
  // The false argument turns parse exceptions off; bad text comes back as a discarded value,
  // tested below.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::log::warn(std::string("settings: ") + engine::Assets::pathOf(file).string() + " is not valid JSON; using defaults");
    return s;
  }
  // An absent or non-string key keeps its default: "packageName": 5 leaves the built-in name in
  // place.
  auto str = [&](const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
  };
  str("analyticsAppKey", s.analyticsAppKey);
  str("analyticsChannel", s.analyticsChannel);
  str("packageName", s.packageName);
  str("shareText", s.shareText);
  str("storePageUrl", s.storePageUrl);
  str("privacyPolicyUrl", s.privacyPolicyUrl);
  return s;
}

const GameSettings& GameSettings::get() {
  static const GameSettings s = load();
  return s;
}

}  // namespace game
