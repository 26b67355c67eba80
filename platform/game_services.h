#pragma once
// The platform's game services, as the game sees them: sign-in (with its two events) and
// sign-out, the local player's user name, leaderboards addressed by name (submit a score,
// load the local player's own score) and the service's leaderboards screen. On a phone this
// is Google Play games services through the mobile-services package; on the desktop it is
// DesktopGameServices, which keeps its leaderboards in the game's SQLite file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/signal.h"

namespace platform {

class GameServices {
 public:
  virtual ~GameServices() = default;

  static GameServices& current();
  static void install(GameServices* services);  // null: back to the desktop one

  // Initialises the service and signs the player in; ends with one of the two events.
  virtual void signIn() = 0;
  virtual bool isSignedIn() const = 0;
  virtual void signOut() = 0;
  // The signed-in player's user name; empty when nobody is signed in.
  virtual std::string localUserName() const = 0;

  // Submits a score; the service keeps each player's best. Ignored while signed out.
  virtual void reportScore(const std::string& leaderboard, int64_t score) = 0;
  using ScoreLoaded = std::function<void(const std::string& leaderboard, std::optional<int64_t> score)>;
  // Loads the local player's score on a leaderboard; `done` gets none when there is none.
  virtual void loadLocalUserScore(const std::string& leaderboard, ScoreLoaded done) = 0;
  // Opens the screen of every leaderboard.
  virtual void showLeaderboardUI() = 0;

  engine::Signal<> userLoginSucceeded;
  engine::Signal<> userLoginFailed;
};

}  // namespace platform
