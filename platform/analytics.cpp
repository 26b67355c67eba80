#include "platform/analytics.h"

#include "engine/core/log.h"

namespace platform {

namespace {
struct State {
  bool started = false;
  int starts = 0;
  std::string key, channel, profile;
  std::vector<Analytics::Event> events;
};
State& st() {
  static State s;
  return s;
}
}  // namespace

void Analytics::start(const std::string& appKey, const std::string& channel) {
  st().started = true;
  ++st().starts;
  st().key = appKey;
  st().channel = channel;
  engine::log::debug("analytics: start (" + channel + ")");
}
void Analytics::profileSignIn(const std::string& name) {
  st().profile = name;
  engine::log::debug("analytics: profile " + name);
}
void Analytics::event(const std::string& name, const std::string& label) {
  st().events.push_back({name, label});
  engine::log::debug("analytics: " + name + (label.empty() ? "" : " / " + label));
}
bool Analytics::started() { return st().started; }
const std::string& Analytics::appKey() { return st().key; }
const std::string& Analytics::profileName() { return st().profile; }
int Analytics::startCount() { return st().starts; }
const std::vector<Analytics::Event>& Analytics::events() { return st().events; }
void Analytics::reset() { st() = State{}; }

}  // namespace platform
