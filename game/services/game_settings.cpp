/*
 * Reads the JSON settings file into an object that starts out with the defaults, replacing only
 * the fields whose values pass their check. load fetches the text, parse walks it, and a Fields
 * reader for each JSON object tests kind and range. A rejected value adds a line to the caller's
 * problem list and does not stop the rest from loading. get does this once, logs the lines and
 * hands out the same object from then on.
 */
#include "game/services/game_settings.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace game {

namespace {

using nlohmann::json;

// A value as the file wrote it, short and in plain ASCII, for a message.
std::string shown(const json& value) {
  std::string text;
  // Control and non-ASCII characters leave dump as escapes, and invalid UTF-8 is replaced instead
  // of throwing. A DEL still in the text is escaped here.
  for (char c : value.dump(-1, ' ', true, json::error_handler_t::replace)) text += c == 0x7f ? "\\u007f" : std::string(1, c);
  // A text of 60 characters keeps its first 37 plus three dots, 40 in all; one of exactly 40 stays
  // whole. The cut cannot split a character, since the text is ASCII by now.
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// A stream drops trailing zeros, so messages say 3600 and 1.5 where std::to_string would give
// 3600.000000 and 1.500000.
std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Reads the fields of one object; a field of the wrong kind keeps its default and is reported.
class Fields {
 public:
  // The object, the file name and the problem list are held by reference and must outlive the
  // reader. The prefix completes the field's name in messages: "adUnits." and "banner" give
  // "adUnits.banner".
  Fields(const json& object, std::string prefix, const std::string& file, std::vector<std::string>& problems)
      : object_(object), prefix_(std::move(prefix)), file_(file), problems_(problems) {}

  // A missing key is not a problem: the default stays and nothing is reported. The other readers
  // treat it the same way.
  void text(const char* key, std::string& out) const {
    const json* v = find(key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else problem(key, *v, "not text", shown(json(out)));
  }
  void flag(const char* key, bool& out) const {
    const json* v = find(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else problem(key, *v, "not true or false", out ? "true" : "false");
  }
  void seconds(const char* key, double& out) const {
    const json* v = find(key);
    if (!v) return;
    // A value that is no number becomes NaN, which isfinite rejects, so the one test below covers
    // kind and range. 0 and 3600 pass; -1, 3601 and a quoted "30" do not.
    const double s = v->is_number() ? v->get<double>() : NAN;
    if (std::isfinite(s) && s >= 0 && s <= GameSettings::Desktop::MaxSeconds) out = s;
    else problem(key, *v, "not a number of seconds from 0 to " + number(GameSettings::Desktop::MaxSeconds), number(out));
  }
  void count(const char* key, int& out, int most) const {
    const json* v = find(key);
    if (!v) return;
    // Compared as long long before narrowing to int, so 5000000000 is refused and not cut down.
    // 10.0 is refused as well, since the parser reads it as floating point.
    if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= most)
      out = static_cast<int>(v->get<long long>());
    else
      problem(key, *v, "not a whole number from 0 to " + std::to_string(most), std::to_string(out));
  }
  // The object or array under `key`, or null (reported when it is of another kind).
  const json* part(const char* key, bool array) const {
    const json* v = find(key);
    if (!v) return nullptr;
    if (array ? v->is_array() : v->is_object()) return v;
    problem(key, *v, array ? "not a list" : "not an object", "the defaults");
    return nullptr;
  }

 private:
  void problem(const std::string& key, const json& value, const std::string& what, const std::string& instead) const {
    problems_.push_back(file_ + ": " + prefix_ + key + " is " + shown(value) + ", " + what + "; using " + instead);
  }
  // The pointer leads into the parsed document and is valid only as long as that is.
  const json* find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const json& object_;
  std::string prefix_;
  const std::string& file_;
  std::vector<std::string>& problems_;
};

}  // namespace

GameSettings GameSettings::load(std::vector<std::string>& problems) {
  const char* name = "config/game_settings.json";
  const std::string file = engine::Assets::pathOf(name).string();
  std::string whyNot;
  auto text = engine::Assets::readText(name, whyNot, MaxFileBytes);
  if (!text) {
    problems.push_back(file + ": " + whyNot + "; using the defaults");
    return GameSettings();
  }
  return parse(*text, file, problems);
}

GameSettings GameSettings::parse(std::string_view text, const std::string& file, std::vector<std::string>& problems) {
  GameSettings s;
  // The final false turns parse exceptions off: broken text gives a discarded value, tested next.
  const json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back(file + (j.is_discarded() ? ": is not valid JSON" : ": is not a JSON object") +
                       "; using the defaults");
    return s;
  }
  const Fields top(j, "", file, problems);
  top.text("analyticsAppKey", s.analyticsAppKey);
  top.text("analyticsChannel", s.analyticsChannel);
  top.text("packageName", s.packageName);
  top.text("shareText", s.shareText);
  top.text("storePageUrl", s.storePageUrl);
  top.text("privacyPolicyUrl", s.privacyPolicyUrl);
  if (const json* u = top.part("adUnits", false)) {
    const Fields units(*u, "adUnits.", file, problems);
    units.text("rewarded", s.adUnits.rewarded);
    units.text("interstitial", s.adUnits.interstitial);
    units.text("tesselInterstitial", s.adUnits.tesselInterstitial);
    units.text("banner", s.adUnits.banner);
  }
  if (const json* l = top.part("leaderboards", true)) {
    for (size_t i = 0; i < l->size(); ++i) {
      const json& board = (*l)[i];
      // The index is the position in the file, so messages still point to the right entry after an
      // earlier one was left out.
      const std::string at = "leaderboards[" + std::to_string(i) + "]";
      // The order matters: on a const value, operator[] needs an object that has the key, so both
      // are tested before it is used.
      if (!board.is_object() || !board.contains("name") || !board["name"].is_string()) {
        problems.push_back(file + ": " + at + " is " + shown(board) + ", not a leaderboard with a name in text; it is left out");
        continue;
      }
      // The title starts as the name, so an entry with only the name "Leve1" is shown as "Leve1".
      Leaderboard entry{board["name"].get<std::string>(), board["name"].get<std::string>()};
      Fields(board, at + ".", file, problems).text("title", entry.title);
      s.leaderboards.push_back(std::move(entry));
    }
  }
  if (const json* d = top.part("desktop", false)) {
    const Fields desktop(*d, "desktop.", file, problems);
    desktop.flag("consentInEea", s.desktop.consentInEea);
    desktop.seconds("consentCheckSeconds", s.desktop.consentCheckSeconds);
    desktop.seconds("rewardedVideoSeconds", s.desktop.rewardedVideoSeconds);
    desktop.seconds("testVideoSeconds", s.desktop.testVideoSeconds);
    desktop.seconds("interstitialFirstSeconds", s.desktop.interstitialFirstSeconds);
    desktop.seconds("interstitialIntervalSeconds", s.desktop.interstitialIntervalSeconds);
    desktop.count("rewardedVideosPerDay", s.desktop.rewardedVideosPerDay, GameSettings::Desktop::MaxVideosPerDay);
  }
  return s;
}

std::string GameSettings::ShareMessage() const {
  // The space appears only between two non-empty parts; with both empty the message is empty.
  if (storePageUrl.empty()) return shareText;
  return shareText.empty() ? storePageUrl : shareText + " " + storePageUrl;
}

const GameSettings& GameSettings::get() {
  // The initialiser runs on the first call, and only once even when threads race to it. Later
  // edits to the file have no effect until the next run.
  static const GameSettings s = [] {
    std::vector<std::string> problems;
    GameSettings loaded = load(problems);
    for (const std::string& p : problems) engine::log::warn("settings: " + p);
    return loaded;
  }();
  return s;
}

}  // namespace game
