/*
 * Keeps the game's analytics calls in memory for the query methods and also sends each as a
 * timestamped JSON line to append(). That method opens and closes the file for every line. The
 * state belongs to one process-wide instance and lasts until reset(). The path has to be set
 * before the first call that should reach the disk, since earlier lines are not written later.
 */
#include "platform/desktop_analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace platform {

namespace {
// Milliseconds since the epoch: lines from different runs sort together.
int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace


DesktopAnalytics& DesktopAnalytics::instance() {
  static DesktopAnalytics a;
  return a;
}

void DesktopAnalytics::append(const std::string& line) {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) {
    // One warning is enough until reset(): an unwritable path would otherwise repeat it on each
    // call. Later calls still try to open the file.
    if (!warned_) engine::log::warn("analytics: cannot write " + file_.string());
    warned_ = true;
    return;
  }
  out << line << '\n';
}

void DesktopAnalytics::start(const std::string& appKey, const std::string& channel) {
  ++starts_;
  key_ = appKey;
  channel_ = channel;
  nlohmann::json j = {{"t", nowMs()}, {"call", "start"}, {"channel", channel}, {"keyLength", appKey.size()}};
  append(j.dump());
}

void DesktopAnalytics::profileSignIn(const std::string& name) {
  profile_ = name;
  append(nlohmann::json({{"t", nowMs()}, {"call", "profileSignIn"}, {"profile", name}}).dump());
}

void DesktopAnalytics::event(const std::string& name, const std::string& label) {
  events_.push_back({name, label});
  nlohmann::json j = {{"t", nowMs()}, {"call", "event"}, {"name", name}};
  // Readers of the file must treat "label" as optional.
  if (!label.empty()) j["label"] = label;
  append(j.dump());
}

int DesktopAnalytics::count(const std::string& name) const {
  int n = 0;
  for (auto& e : events_) n += e.name == name ? 1 : 0;
  return n;
}

void DesktopAnalytics::reset() {
  file_.clear();
  starts_ = 0;
  key_.clear();
  channel_.clear();
  profile_.clear();
  events_.clear();
  warned_ = false;
}

}  // namespace platform
