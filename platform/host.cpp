#include "platform/host.h"

#include "engine/core/log.h"

namespace platform {

namespace {
std::vector<std::string>& log() {
  static std::vector<std::string> calls;
  return calls;
}
}  // namespace

void Host::call(const std::string& what) {
  log().push_back(what);
  engine::log::debug("host: " + what);
}
const std::vector<std::string>& Host::calls() { return log(); }
void Host::reset() { log().clear(); }

}  // namespace platform
