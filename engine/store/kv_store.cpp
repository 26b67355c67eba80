#include "engine/store/kv_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/background_sync.h"
#include "engine/store/kv_store_internal.h"

namespace engine {

namespace {
KeyValueStore* g_current = nullptr;
// Runs after each commit that wrote a file (KeyValueStore::setCommitHook); none on the desktop.
std::function<void()>& commitHook() {
  static std::function<void()> hook;
  return hook;
}

// Binds a key without copying; the statement is reset before the view can go out of scope.
void bindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a statement once and resets it when the guard leaves scope.
struct Step {
  sqlite3_stmt* s;
  int rc;
  explicit Step(sqlite3_stmt* st) : s(st), rc(sqlite3_step(st)) {}
  // Resetting ends the statement, so it can be bound again and a finished read holds no lock on
  // the database. Clearing the bindings drops pointers into the caller's memory. Bind before
  // constructing a Step, since construction already runs the statement.
  ~Step() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  bool row() const { return rc == SQLITE_ROW; }
  bool done() const { return rc == SQLITE_DONE; }
};

int clampToInt(long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v); }

// Whether the prefs table has the store's shape: a text key that is the table's one primary key
// (so that a write replaces the key's row instead of adding another), and its value.
bool prefsTableIsOurs(sqlite3* db, std::string& why) {
  sqlite3_stmt* info = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) != SQLITE_OK) {
    why = oneLine(sqlite3_errmsg(db));
    return false;
  }
  // Each column as name:type:position in the primary key, in lower case.
  std::string shape;
  while (sqlite3_step(info) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
    if (!shape.empty()) shape += ", ";
    shape += std::string(name ? name : "") + ":" + (type ? type : "") + ":" + std::to_string(sqlite3_column_int(info, 5));
  }
  sqlite3_finalize(info);
  for (char& c : shape) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (shape == "key:text:1, value::0") return true;
  why = shortReason("the prefs table is not of the store's shape (columns: " + shape + ")");
  return false;
}
}  // namespace

bool KeyValueStore::prepare(std::string& why) {
  st_.reset();
  if (!db_) return false;
  if (memoryOnly_ && sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                                  nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  if (!prefsTableIsOurs(db_, why)) return false;
  auto st = std::make_unique<Statements>();
  if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key=?1", -1, &st->get, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &st->put, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &st->del, nullptr) != SQLITE_OK) {
    why = oneLine(sqlite3_errmsg(db_));
    return false;
  }
  st_ = std::move(st);
  return true;
}

KeyValueStore::~KeyValueStore() {
  commit();
  closeDb();  // the lock is released after, with lock_
  if (g_current == this) g_current = nullptr;
}

void KeyValueStore::setFault(SaveFault fault, const std::string& message) {
  fault_ = fault;
  problem_ = fault == SaveFault::None ? std::string() : message;
}

bool KeyValueStore::exec(const char* sql) {
  if (!db_) return false;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) lastError_ = sqlite3_extended_errcode(db_);
  return rc == SQLITE_OK;
}

bool KeyValueStore::writePending() {
  // The table is emptied before the map is replayed, so writes made after deleteAll() survive it:
  // deleteAll() then setInt("coins", 5) leaves just coins = 5.
  if (clearAll_ && !exec("DELETE FROM prefs")) return false;
  for (const auto& [key, v] : pending_) {
    sqlite3_stmt* s = std::holds_alternative<std::monostate>(v) ? st_->del : st_->put;
    bindKey(s, key);
    if (const auto* i = std::get_if<long long>(&v)) sqlite3_bind_int64(s, 2, *i);
    if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, 2, *d);
    if (const auto* t = std::get_if<std::string>(&v))
      sqlite3_bind_text(s, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
    if (const auto* b = std::get_if<StoredBlob>(&v))
      sqlite3_bind_blob(s, 2, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_STATIC);
    Step step(s);
    if (!step.done()) {
      lastError_ = sqlite3_extended_errcode(db_);
      return false;
    }
  }
  return true;
}

bool KeyValueStore::commit() {
  checkOwnership();
  if (!db_ || !st_) return false;
  if (sync_ && !memoryOnly_) noteSync(sync_->failure());
  if (pending_.empty() && !clearAll_ && !sqlTransaction_) return canSave();
  bool ok = (sqlTransaction_ || exec("BEGIN IMMEDIATE")) && writePending() && exec("COMMIT");
  if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlTransaction_ = false;
  if (ok) {
    pending_.clear();
    clearAll_ = false;
    if (!memoryOnly_ && logInode_ == 0) rememberLog();
    if (!memoryOnly_ && sync_) sync_->request(logPath());
    if (!memoryOnly_ && commitHook()) commitHook()();
    if (!memoryOnly_ && fault_ != SaveFault::None && !copyFailed_ && !syncFailed_) {
      log::info("store: " + file_.string() + " is saved again");
      setFault(SaveFault::None, "");
    }
    return canSave();
  }
  // The writes stay pending and are tried again at the next flush.
  SaveFault fault = faultOfSqlite(lastError_, sqlite3_system_errno(db_));
  if (fault == SaveFault::Damaged) fault = SaveFault::WriteFailed;
  if (fault != fault_) {
    setFault(fault, oneLine("cannot save to " + file_.string() + ": " + describeFault(fault, sqlite3_errstr(lastError_)) +
                            "; the changes are kept and saved as soon as the file can be written"));
    log::error("store: " + problem_);
  }
  return false;
}

void KeyValueStore::setCommitHook(std::function<void()> hook) { commitHook() = std::move(hook); }

void KeyValueStore::syncInBackground(BackgroundSync* sync) {
  sync_ = sync;
  applySyncMode();
}

void KeyValueStore::noteSync(const std::string& why) {
  if (!why.empty()) {
    // What was committed since the last good sync may not survive a power loss.
    if (!syncFailed_) {
      setFault(SaveFault::WriteFailed,
               oneLine("cannot save to " + file_.string() + ": " + describeFault(SaveFault::WriteFailed, why) +
                       "; the changes are kept and saved as soon as they can be"));
      log::error("store: " + problem_);
    }
    syncFailed_ = true;
  } else if (syncFailed_) {
    // A good sync since: everything before it is on the disk.
    syncFailed_ = false;
    if (fault_ == SaveFault::WriteFailed && !copyFailed_) {
      log::info("store: " + file_.string() + " is saved again");
      setFault(SaveFault::None, "");
    }
  }
}

void KeyValueStore::applySyncMode() {
  // In the log's mode a commit is whole whatever the setting; NORMAL leaves the log's sync
  // out of the commit (the background sync does it), FULL syncs it before the commit returns.
  if (db_ && !memoryOnly_) exec(sync_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
}

void KeyValueStore::reportCopy(bool saved, const std::string& why) {
  if (memoryOnly_ || saved == !copyFailed_) return;
  copyFailed_ = !saved;
  if (saved) {
    log::info("store: " + file_.string() + " is saved again");
    setFault(SaveFault::None, "");
  } else {
    setFault(SaveFault::WriteFailed, oneLine("cannot save to " + file_.string() + ": " +
                                             describeFault(SaveFault::WriteFailed, why) +
                                             "; the changes are kept and saved as soon as they can be"));
    log::error("store: " + problem_);
  }
}

bool KeyValueStore::flush() {
  if (transactionDepth_ > 0) return canSave();  // the outermost transaction commits
  return commit();
}

bool KeyValueStore::flushAndSync() {
  const bool flushed = flush();
  if (!sync_ || memoryOnly_) return flushed;
  sync_->waitIdle();
  return commit() && flushed;  // nothing left to write: takes in how the sync went
}

void KeyValueStore::beginTransaction() {
  // Statements run on database() inside the scope join the same SQLite transaction.
  if (transactionDepth_++ == 0 && db_ && !sqlTransaction_) sqlTransaction_ = exec("BEGIN IMMEDIATE");
}

// With two nested scopes the depth goes 1, 2, 1, 0, and only the step to 0 commits.
void KeyValueStore::endTransaction() {
  if (--transactionDepth_ == 0) commit();
}

StoreTransaction::StoreTransaction(KeyValueStore& store) : store_(store) { store_.beginTransaction(); }
// The current store is looked up once, so a setCurrent() during the scope does not redirect its
// end to another store.
StoreTransaction::StoreTransaction() : StoreTransaction(prefs()) {}
StoreTransaction::~StoreTransaction() { store_.endTransaction(); }

StoredValue KeyValueStore::value(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  // Until the commit the table still holds the rows deleteAll() removed, so it must not be asked.
  if (clearAll_ || !st_) return std::monostate{};
  bindKey(st_->get, key);
  Step step(st_->get);
  if (!step.row()) return std::monostate{};
  switch (sqlite3_column_type(st_->get, 0)) {
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(st_->get, 0));
    case SQLITE_FLOAT: return sqlite3_column_double(st_->get, 0);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_->get, 0));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(st_->get, 0)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st_->get, 0));
      return StoredBlob{std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(st_->get, 0)))};
    }
    // Thus hasKey() is true for it, while the typed getters return their defaults.
    default: return StoredBlob{};  // a stored NULL: present, but no value of any kind
  }
}

int KeyValueStore::getInt(std::string_view key, int def) const {
  StoredValue v = value(key);
  if (const auto* i = std::get_if<long long>(&v)) return clampToInt(*i);
  return def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  StoredValue v = value(key);
  if (const auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  return def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
  StoredValue v = value(key);
  if (auto* t = std::get_if<std::string>(&v)) return std::move(*t);
  return std::string(def);
}

void KeyValueStore::setInt(std::string_view key, int value) { pending_.insert_or_assign(std::string(key), static_cast<long long>(value)); }

void KeyValueStore::setFloat(std::string_view key, float value) {
  pending_.insert_or_assign(std::string(key), static_cast<double>(value));
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  pending_.insert_or_assign(std::string(key), std::string(value));
}

bool KeyValueStore::hasKey(std::string_view key) const { return !std::holds_alternative<std::monostate>(value(key)); }

// Recorded rather than erased from the map, as the entry must hide the row still in the table.
void KeyValueStore::deleteKey(std::string_view key) { pending_.insert_or_assign(std::string(key), std::monostate{}); }

void KeyValueStore::deleteAll() {
  pending_.clear();
  clearAll_ = true;
}

KeyValueStore* KeyValueStore::current() { return g_current; }
void KeyValueStore::setCurrent(KeyValueStore* store) { g_current = store; }

// The fallback is created once and keeps its values; setCurrent() replaces it without copying them
// to the new store.
KeyValueStore& prefs() {
  // Code that runs before the app installs a store (or in a tool) still gets a working one.
  if (!g_current) {
    static KeyValueStore fallback(":memory:");
    g_current = &fallback;
  }
  return *g_current;
}

}  // namespace engine
