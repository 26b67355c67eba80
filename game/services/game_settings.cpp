#include "game/services/game_settings.h"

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
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::log::warn(std::string("settings: ") + engine::Assets::pathOf(file).string() + " is not valid JSON; using defaults");
    return s;
  }
  auto str = [&](const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
  };
  str("analyticsAppKey", s.analyticsAppKey);
  str("analyticsChannel", s.analyticsChannel);
  str("packageName", s.packageName);
  str("shareText", s.shareText);
  str("storePageUrl", s.storePageUrl);
  str("privacyPolicyUrl", s.privacyPolicyUrl);
  if (auto u = j.find("adUnits"); u != j.end() && u->is_object()) {
    auto unit = [&](const char* key, std::string& out) {
      if (u->contains(key) && (*u)[key].is_string()) out = (*u)[key].get<std::string>();
    };
    unit("rewarded", s.adUnits.rewarded);
    unit("interstitial", s.adUnits.interstitial);
    unit("tesselInterstitial", s.adUnits.tesselInterstitial);
    unit("banner", s.adUnits.banner);
  }
  if (auto l = j.find("leaderboards"); l != j.end() && l->is_array()) {
    for (auto& board : *l)
      if (board.is_object() && board.contains("name") && board["name"].is_string())
        s.leaderboards.push_back({board["name"].get<std::string>(),
                                  board.value("title", board["name"].get<std::string>())});
  }
  if (auto d = j.find("desktop"); d != j.end() && d->is_object()) {
    if (d->contains("consentInEea") && (*d)["consentInEea"].is_boolean()) s.desktop.consentInEea = (*d)["consentInEea"];
    auto seconds = [&](const char* key, double& out) {
      if (d->contains(key) && (*d)[key].is_number() && (*d)[key].get<double>() >= 0) out = (*d)[key].get<double>();
    };
    seconds("consentCheckSeconds", s.desktop.consentCheckSeconds);
    seconds("rewardedVideoSeconds", s.desktop.rewardedVideoSeconds);
    seconds("testVideoSeconds", s.desktop.testVideoSeconds);
    seconds("interstitialFirstSeconds", s.desktop.interstitialFirstSeconds);
    seconds("interstitialIntervalSeconds", s.desktop.interstitialIntervalSeconds);
    if (d->contains("rewardedVideosPerDay") && (*d)["rewardedVideosPerDay"].is_number_integer() &&
        (*d)["rewardedVideosPerDay"].get<long long>() >= 0 && (*d)["rewardedVideosPerDay"].get<long long>() <= 1000000)
      s.desktop.rewardedVideosPerDay = static_cast<int>((*d)["rewardedVideosPerDay"].get<long long>());
  }
  return s;
}

std::string GameSettings::ShareMessage() const {
  if (storePageUrl.empty()) return shareText;
  return shareText.empty() ? storePageUrl : shareText + " " + storePageUrl;
}

const GameSettings& GameSettings::get() {
  static const GameSettings s = load();
  return s;
}

}  // namespace game
