#pragma once
// The game's own settings that are not the player's: the analytics application key and
// channel, the package identifier, the share text and the store page in it, the privacy
// policy address, the advertising unit names, the leaderboards' titles, and how the desktop
// stand-ins answer. Read once from assets/config/game_settings.json; none of it is logged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.h"

namespace game {

struct GameSettings {
  struct Leaderboard {
    std::string name;   // what the game reports to ("Leve1")
    std::string title;  // shown on the leaderboards screen
  };
  // How the desktop's stand-ins for the phone behave. The ad network is paced as a publisher
  // sets a real one's units: no interstitial in a session's first minutes, then at most one
  // every few minutes; rewarded videos as long as real ones, so many a day.
  struct Desktop {
    // The longest any wait may be, in seconds, and the most videos a day.
    static constexpr double MaxSeconds = 3600;
    static constexpr int MaxVideosPerDay = 1000000;
    bool consentInEea = false;                 // the consent check's answer
    double consentCheckSeconds = 1.5;          // how long the check takes
    double rewardedVideoSeconds = 30;          // how long a rewarded video runs
    double testVideoSeconds = 5;               // ... in the network's test mode (--ads test)
    double interstitialFirstSeconds = 180;     // no interstitial before this far into a session
    double interstitialIntervalSeconds = 180;  // then at most one per this many seconds
    int rewardedVideosPerDay = 10;             // rewarded videos served in a calendar day
  };
  // The largest settings file read; the shipped one is a few hundred bytes.
  static constexpr size_t MaxFileBytes = 1u << 20;

  std::string analyticsAppKey;
  std::string analyticsChannel = "Android";
  std::string packageName = "com.Brannoc.QuorvelGame";
  std::string shareText;
  std::string storePageUrl;
  std::string privacyPolicyUrl;
  platform::AdUnits adUnits;
  std::vector<Leaderboard> leaderboards;
  Desktop desktop;

  // The share sheet's text: the sentence followed by the store page.
  std::string ShareMessage() const;

  // The settings file read once, its problems logged as warnings.
  static const GameSettings& get();
  // The settings file, or these defaults when it is missing, unreadable or not a JSON object.
  // Each value that is not of its field's kind or range keeps the field's default. Every such
  // problem adds one line to `problems`, naming the file and the field.
  static GameSettings load(std::vector<std::string>& problems);
  // The same for the file's text (`file` names it in the problems).
  static GameSettings parse(std::string_view text, const std::string& file, std::vector<std::string>& problems);
};

}  // namespace game
