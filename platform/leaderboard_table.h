#pragma once
// The desktop game services' records in the game's SQLite file, in tables of their own:
// leaderboard_scores (each player's best score on each leaderboard) and
// game_services_session (the player signed in when the game last ran, so the next start
// signs them in again without asking). Without a store file, the records live in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {
class KeyValueStore;
}

namespace platform {

class LeaderboardTable {
 public:
  struct Entry {
    int rank = 0;  // 1 for the best; equal scores share a rank
    std::string player;
    int64_t score = 0;
  };

  // The tables in the store's database (created when missing); null: an in-memory database.
  explicit LeaderboardTable(engine::KeyValueStore* store);
  ~LeaderboardTable();
  LeaderboardTable(const LeaderboardTable&) = delete;
  LeaderboardTable& operator=(const LeaderboardTable&) = delete;

  // Keeps the best: a score below the stored one changes nothing. Committed at once. Returns
  // whether the stored best changed.
  bool report(const std::string& leaderboard, const std::string& player, int64_t score);
  std::optional<int64_t> score(const std::string& leaderboard, const std::string& player) const;
  // Best first; among equal scores, the first to reach it first.
  std::vector<Entry> top(const std::string& leaderboard, int limit) const;

  // Every leaderboard that has a score, by name.
  std::vector<std::string> leaderboards() const;

  std::optional<std::string> sessionPlayer() const;
  void rememberSession(const std::string& player);
  void forgetSession();

 private:
  void commit();
  // The store's connection, asked for at every use: the store opens another one when its file
  // is written back or kept in memory mid-run.
  sqlite3* db() const;
  engine::KeyValueStore* store_;
  sqlite3* ownDb_ = nullptr;  // without a store
};

}  // namespace platform
