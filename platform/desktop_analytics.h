#pragma once
// The desktop's analytics: each call is appended as one JSON object a line to a file (the app
// sets analytics.jsonl in the data folder) and kept in memory for tests. The application key
// is never written out: the start line says only that a key was given and its length.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace platform {

class DesktopAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    std::string label;
  };

  static DesktopAnalytics& instance();

  // Where the lines go; an empty path keeps them in memory only.
  void setFile(const std::filesystem::path& file) { file_ = file; }
  const std::filesystem::path& file() const { return file_; }

  void start(const std::string& appKey, const std::string& channel) override;
  void profileSignIn(const std::string& name) override;
  void event(const std::string& name, const std::string& label) override;

  bool started() const { return starts_ > 0; }
  int startCount() const { return starts_; }
  const std::string& appKey() const { return key_; }
  const std::string& channel() const { return channel_; }
  const std::string& profileName() const { return profile_; }
  const std::vector<Event>& events() const { return events_; }
  int count(const std::string& name) const;

  // Forgets everything (the file is left as it is, and no longer written).
  void reset();

 private:
  void append(const std::string& line);

  std::filesystem::path file_;
  int starts_ = 0;
  std::string key_, channel_, profile_;
  std::vector<Event> events_;
  bool warned_ = false;
};

}  // namespace platform
