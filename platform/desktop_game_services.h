#pragma once
// The desktop's game services. One account signs in on this machine (the desktop user's
// name): the first sign-in asks, on a small sign-in sheet ("Sign in" or "Not now"); the
// account then stays signed in across starts until it signs out. Leaderboards live in the
// game's SQLite file (LeaderboardTable), each player's best kept; the leaderboards screen
// lists every board with its entries, the signed-in player's row marked.
#include <memory>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "platform/leaderboard_table.h"

namespace engine {
class KeyValueStore;
}

namespace platform {

class DesktopGameServices : public GameServices {
 public:
  struct Board {
    std::string name;   // the name the game reports to ("Leve1")
    std::string title;  // shown on the leaderboards screen
  };

  static DesktopGameServices& instance();

  // The file the leaderboards live in; null: in memory. Opens the tables at once.
  void setStore(engine::KeyValueStore* store);
  // Who signs in here (default: the desktop user's login name).
  void setAccountName(const std::string& name) { account_ = name; }
  const std::string& accountName() const { return account_; }
  // The boards the screen lists, in order, with their titles (none set: every board that
  // has a score, under its name).
  void setLeaderboards(std::vector<Board> boards) { boards_ = std::move(boards); }
  // Whether a first sign-in asks on the sign-in sheet (true) or succeeds at once (false).
  void setAskOnSignIn(bool ask) { ask_ = ask; }
  // At start-up: an account signed in when the game last ran signs in again by itself; the
  // success event comes before the next frame.
  void resumeSession();

  bool isShowingSignIn() const;
  bool isShowingLeaderboards() const;
  LeaderboardTable& table();
  // Signed out, tables in memory, the default account, asking; screens closed.
  void reset();

  void signIn() override;
  bool isSignedIn() const override { return signedIn_; }
  void signOut() override;
  std::string localUserName() const override { return signedIn_ ? account_ : std::string(); }
  void reportScore(const std::string& leaderboard, int64_t score) override;
  void loadLocalUserScore(const std::string& leaderboard, ScoreLoaded done) override;
  void showLeaderboardUI() override;

  // The answer of the sign-in sheet.
  void answerSignIn(bool accepted);

 private:
  DesktopGameServices();
  void succeed();

  engine::KeyValueStore* store_ = nullptr;
  std::unique_ptr<LeaderboardTable> table_;
  std::string account_;
  std::vector<Board> boards_;
  bool ask_ = true;
  bool signedIn_ = false;
};

// The desktop user's login name, or "Player".
std::string desktopUserName();

}  // namespace platform
