/*
 * Answers questions about the device from one process-wide State, in which a name or time that was
 * set wins over the system's own. Screen size and the sleep setting are only stored and handed
 * back here.
 */
#include "engine/core/device.h"

#include <unistd.h>

#include <ctime>

namespace engine {

namespace {
struct State {
  std::optional<std::string> name;
  std::optional<DateTime> now;
  int width = 1280, height = 720;
  bool neverSleep = false;
};
State& st() {
  static State s;
  return s;
}
}  // namespace

std::string Device::name() {
  if (st().name) return *st().name;
  // The zero fill and the spare last byte keep a cut-off name terminated.
  char host[256] = {0};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "desktop";
}
void Device::setName(std::string name) { st().name = std::move(name); }

DateTime Device::localNow() {
  if (st().now) return *st().now;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
void Device::setLocalNow(std::optional<DateTime> fixed) { st().now = fixed; }

int Device::screenWidth() { return st().width; }
int Device::screenHeight() { return st().height; }
void Device::setScreenSize(int w, int h) {
  st().width = w;
  st().height = h;
}
void Device::setNeverSleep(bool never) { st().neverSleep = never; }
bool Device::neverSleep() { return st().neverSleep; }
bool Device::isAndroid() {
#ifdef __ANDROID__
  return true;
#else
  return false;
#endif
}

}  // namespace engine
