/*
 * Stores best scores and the signed-in player through SQLite, in the store's database or in a
 * private in-memory one. Each method prepares a statement on the connection db() gives at that
 * moment, binds its values and steps it; methods that write then call commit(), which flushes the
 * store if there is one. Database errors are not thrown: they end as false, an empty optional or a
 * shorter list.
 */
#include "platform/leaderboard_table.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace platform {

namespace {
// A prepared statement, finalised when it leaves scope. Every value is bound, never spliced
// into the text.
struct Statement {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves s null, which turns binding into a no-op and makes row() and run()
  // return false. column() and number() do not check s, so call them only after row() has returned
  // true.
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      engine::log::error(std::string("leaderboards: ") + sqlite3_errmsg(db));
      s = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(s); }
  Statement& text(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may die before the statement is
    // stepped.
    if (s) sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& integer(int i, int64_t v) {
    if (s) sqlite3_bind_int64(s, i, v);
    return *this;
  }
  bool row() { return s && sqlite3_step(s) == SQLITE_ROW; }
  bool run() { return s && sqlite3_step(s) == SQLITE_DONE; }
  std::string column(int i) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The length comes from SQLite, so text with a zero byte inside is not cut short; NULL becomes
    // an empty string.
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
  }
  int64_t number(int i) const { return sqlite3_column_int64(s, i); }
};

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

LeaderboardTable::LeaderboardTable(engine::KeyValueStore* store) : store_(store) {
  // A store without a database counts as no store, so db() and commit() both follow the in-memory
  // path.
  if (!store_ || !store_->database()) {
    store_ = nullptr;
    sqlite3_open(":memory:", &ownDb_);
  }
  const char* schema =
      "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
      " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL,"
      " PRIMARY KEY (leaderboard, player)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS game_services_session ("
      " id INTEGER PRIMARY KEY CHECK (id = 1), player TEXT NOT NULL);";
  char* err = nullptr;
  if (sqlite3_exec(db(), schema, nullptr, nullptr, &err) != SQLITE_OK) {
    engine::log::error(std::string("leaderboards: cannot create the tables: ") + (err ? err : "?"));
    sqlite3_free(err);
  }
  commit();
}

LeaderboardTable::~LeaderboardTable() {
  // Only the private connection is closed here; the store's one belongs to the store.
  if (ownDb_) sqlite3_close(ownDb_);
}

sqlite3* LeaderboardTable::db() const { return store_ ? store_->database() : ownDb_; }

void LeaderboardTable::commit() {
  if (store_) store_->flush();
}

bool LeaderboardTable::report(const std::string& leaderboard, const std::string& player, int64_t score) {
  // The first score is always inserted. With 500 stored, 400 or 500 fails the WHERE and leaves the
  // row alone, while 650 replaces score and time. An equal score thus keeps its earlier
  // reported_at, which top() uses to break ties.
  Statement st(db(),
               "INSERT INTO leaderboard_scores (leaderboard, player, score, reported_at) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (leaderboard, player) DO UPDATE SET score = excluded.score, reported_at = "
               "excluded.reported_at WHERE excluded.score > leaderboard_scores.score");
  st.text(1, leaderboard).text(2, player).integer(3, score).integer(4, nowMs());
  bool ok = st.run();
  // ok is tested first because after a failed statement sqlite3_changes() still gives the count of
  // an earlier one.
  bool changed = ok && sqlite3_changes(db()) > 0;
  commit();
  return changed;
}

std::optional<int64_t> LeaderboardTable::score(const std::string& leaderboard, const std::string& player) const {
  Statement st(db(), "SELECT score FROM leaderboard_scores WHERE leaderboard = ?1 AND player = ?2");
  st.text(1, leaderboard).text(2, player);
  if (!st.row()) return std::nullopt;
  return st.number(0);
}

std::vector<LeaderboardTable::Entry> LeaderboardTable::top(const std::string& leaderboard, int limit) const {
  // Rank is one more than the number of strictly higher scores: 900, 700, 700, 500 rank 1, 2, 2,
  // 4.
  Statement st(db(),
               "SELECT player, score, (SELECT COUNT(*) FROM leaderboard_scores b WHERE b.leaderboard = a.leaderboard "
               "AND b.score > a.score) + 1 FROM leaderboard_scores a WHERE leaderboard = ?1 "
               "ORDER BY score DESC, reported_at ASC LIMIT ?2");
  st.text(1, leaderboard).integer(2, limit);
  std::vector<Entry> out;
  while (st.row()) out.push_back({static_cast<int>(st.number(2)), st.column(0), st.number(1)});
  return out;
}

std::vector<std::string> LeaderboardTable::leaderboards() const {
  Statement st(db(), "SELECT DISTINCT leaderboard FROM leaderboard_scores ORDER BY leaderboard");
  std::vector<std::string> out;
  while (st.row()) out.push_back(st.column(0));
  return out;
}

std::optional<std::string> LeaderboardTable::sessionPlayer() const {
  Statement st(db(), "SELECT player FROM game_services_session WHERE id = 1");
  if (!st.row()) return std::nullopt;
  return st.column(0);
}

void LeaderboardTable::rememberSession(const std::string& player) {
  // The fixed id 1 makes a new sign-in replace the remembered player, so there is at most one row.
  Statement st(db(), "INSERT OR REPLACE INTO game_services_session (id, player) VALUES (1, ?1)");
  st.text(1, player).run();
  commit();
}

void LeaderboardTable::forgetSession() {
  // The temporary statement is finalised at the end of this line, before the commit.
  Statement(db(), "DELETE FROM game_services_session").run();
  commit();
}

}  // namespace platform
