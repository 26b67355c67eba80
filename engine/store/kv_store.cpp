#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
KeyValueStore* g_current = nullptr;

// Binds a key without copying; the statement is reset before the view can go out of scope.
void bindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a statement once and resets it when the guard leaves scope.
struct Step {
  sqlite3_stmt* s;
  int rc;
  explicit Step(sqlite3_stmt* st) : s(st), rc(sqlite3_step(st)) {}
  ~Step() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  bool row() const { return rc == SQLITE_ROW; }
};
}  // namespace

struct KeyValueStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ~Statements() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
  }
};

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (!open()) {
    // open() moved the damaged file aside; a second attempt starts a fresh, empty store.
    if (!open()) {
      log::error("store: cannot create " + file_.string() + "; running with an in-memory store");
      file_ = ":memory:";
      open();
    }
  }
}

KeyValueStore::~KeyValueStore() {
  flush();
  st_.reset();
  if (db_) sqlite3_close(db_);
  if (g_current == this) g_current = nullptr;
}

bool KeyValueStore::open() {
  st_.reset();
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  inTransaction_ = false;
  const std::string path = file_.string();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    moveAside(why);
    return false;
  }
  // The integrity check reads every page: a damaged file is caught here, not mid-game.
  std::string problem;
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
  } else {
    int rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
      problem = sqlite3_errmsg(db_);
    } else {
      const char* r = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!r || std::string_view(r) != "ok") problem = r ? r : "integrity check failed";
    }
  }
  sqlite3_finalize(check);
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  if (problem.empty()) {
    char* err = nullptr;
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK) {
      problem = err ? err : "cannot create the prefs table";
      sqlite3_free(err);
    }
  }
  if (problem.empty()) {
    st_ = std::make_unique<Statements>();
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key=?1", -1, &st_->get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &st_->put,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &st_->del, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db_);
    }
  }
  if (!problem.empty()) {
    if (path == ":memory:") return true;
    moveAside(problem);
    return false;
  }
  return true;
}

void KeyValueStore::moveAside(const std::string& why) {
  st_.reset();
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  if (file_ == ":memory:") return;
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = file_;
  aside += ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  // The write-ahead log belongs to the damaged file; it must not be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (std::filesystem::exists(side, ec)) {
      std::filesystem::path sideAside = aside;
      sideAside += suffix;
      std::filesystem::rename(side, sideAside, ec);
    }
  }
  recovery_ = "The saved profile " + file_.string() + " could not be read (" + why + "); it was moved to " +
              aside.string() + " and the game starts with a new profile.";
  log::error(recovery_);
}

void KeyValueStore::exec(const char* sql) const {
  if (!db_) return;
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    log::error(std::string("store: ") + (err ? err : "error") + " in " + sql);
    sqlite3_free(err);
  }
}

void KeyValueStore::begin() {
  if (!inTransaction_ && db_) {
    exec("BEGIN");
    inTransaction_ = true;
  }
}

void KeyValueStore::flush() {
  if (inTransaction_ && db_) {
    exec("COMMIT");
    inTransaction_ = false;
  }
}

int KeyValueStore::getInt(std::string_view key, int def) const {
  if (!st_) return def;
  bindKey(st_->get, key);
  Step step(st_->get);
  if (!step.row() || sqlite3_column_type(st_->get, 0) != SQLITE_INTEGER) return def;
  return static_cast<int>(sqlite3_column_int64(st_->get, 0));
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  if (!st_) return def;
  bindKey(st_->get, key);
  Step step(st_->get);
  if (!step.row() || sqlite3_column_type(st_->get, 0) != SQLITE_FLOAT) return def;
  return static_cast<float>(sqlite3_column_double(st_->get, 0));
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  if (!st_) return std::string(def);
  bindKey(st_->get, key);
  Step step(st_->get);
  if (!step.row() || sqlite3_column_type(st_->get, 0) != SQLITE_TEXT) return std::string(def);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_->get, 0));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st_->get, 0)));
}

void KeyValueStore::setInt(std::string_view key, int value) {
  if (!st_) return;
  begin();
  bindKey(st_->put, key);
  sqlite3_bind_int64(st_->put, 2, value);
  Step step(st_->put);
}

void KeyValueStore::setFloat(std::string_view key, float value) {
  if (!st_) return;
  begin();
  bindKey(st_->put, key);
  sqlite3_bind_double(st_->put, 2, static_cast<double>(value));
  Step step(st_->put);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  if (!st_) return;
  begin();
  bindKey(st_->put, key);
  sqlite3_bind_text(st_->put, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  Step step(st_->put);
}

bool KeyValueStore::hasKey(std::string_view key) const {
  if (!st_) return false;
  bindKey(st_->get, key);
  Step step(st_->get);
  return step.row();
}

void KeyValueStore::deleteKey(std::string_view key) {
  if (!st_) return;
  begin();
  bindKey(st_->del, key);
  Step step(st_->del);
}

void KeyValueStore::deleteAll() {
  if (!st_) return;
  begin();
  exec("DELETE FROM prefs");
}

KeyValueStore* KeyValueStore::current() { return g_current; }
void KeyValueStore::setCurrent(KeyValueStore* store) { g_current = store; }

KeyValueStore& prefs() {
  // Code that runs before the app installs a store (or in a tool) still gets a working one.
  if (!g_current) {
    static KeyValueStore fallback(":memory:");
    g_current = &fallback;
  }
  return *g_current;
}

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "highway";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "highway";
  return std::filesystem::current_path() / "highway-data";
}

}  // namespace engine
