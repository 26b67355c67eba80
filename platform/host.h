#pragma once
// The phone's side of the game, as seen from the desktop: store pages, the system share sheet,
// the game-services screens, interstitial adverts and the host's consent dialog. On a phone
// these reach the host SDK through the engine's bridge; here each call is recorded (tests read
// the record) and traced, and store pages open in the desktop's browser when one is set.
#include <string>
#include <vector>

namespace platform {

class Host {
 public:
  // Calls into the host, in the order they were made: "showLeaderboard", "openStore:<pkg>", ...
  static void call(const std::string& what);
  static const std::vector<std::string>& calls();
  static void reset();
};

}  // namespace platform
