/*
 * Turns each analytics call into a JSON line stamped with the time and appends it to the chosen
 * file. Calls that have something to remember store it in memory before writing, so the counts and
 * lists hold even when no file is set or a write fails. The file is opened and closed for every
 * line, so no descriptor stays open between calls.
 */
#include "platform/desktop_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/assets/regular_file.h"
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
  // Only a regular file: a pipe under the file's name must not hold the game.
  std::string whyNot;
  const int fd = engine::openRegularFile(file_, O_WRONLY | O_APPEND | O_CREAT, whyNot);
  const std::string text = line + '\n';
  size_t written = 0;
  while (fd >= 0 && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whyNot = std::strerror(errno);
      break;
    }
    // A write may take only part of the text: if 60 of 100 bytes go out, the next pass starts at
    // byte 60 with 40 left.
    written += static_cast<size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  // The text holds at least the newline, so a failed open, which leaves written at 0, falls
  // through to the warning.
  if (written == text.size()) return;
  if (!warned_) engine::log::warn("analytics: cannot write " + file_.string() + ": " + whyNot);
  // Later failures stay silent until reset(), even if a write succeeds in between.
  warned_ = true;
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
  // An empty label is left out of the line but still stored in events_.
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
