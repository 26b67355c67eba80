// Opening the store's file: the lock that gives one copy of the program the file, telling a
// damaged file from one that merely cannot be written, moving a damaged file aside under a
// fresh name, and the in-memory copy a store runs on when it cannot save.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"
#include "engine/store/kv_store_internal.h"

namespace engine {

namespace {

// Renames without ever replacing an existing file: false (errno set) when `to` exists.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the no-replace rename: the lock keeps other copies out meanwhile.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// An SQLite URI for the file, opened read-only and without looking for its write-ahead log:
// the way to read a file whose folder cannot hold the log's index.
std::string immutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

std::string errnoText(int err) { return std::strerror(err); }

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file_(file) {
  if (file_ == ":memory:") {
    std::string why;
    memoryOnly_ = true;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepare(why)) log::error("store: " + why);
    return;
  }
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  acquireLock();
  if (fault_ != SaveFault::None) {
    openSnapshot(problem_);
    return;
  }
  std::string why;
  Opened opened = openFile(why);
  if (opened == Opened::Damaged) {
    if (!moveAside(why)) {
      setFault(SaveFault::Damaged, oneLine("cannot save to " + file_.string() + ": " +
                                           describeFault(SaveFault::Damaged, why) +
                                           " and cannot be moved aside; this run starts from an empty profile kept "
                                           "in memory only"));
      memoryOnly_ = true;
      std::string memWhy;
      if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepare(memWhy)) log::error("store: " + memWhy);
      log::error("store: " + problem_);
      return;
    }
    opened = openFile(why);
  }
  if (opened != Opened::Yes) openSnapshot(why);
}

void KeyValueStore::acquireLock() {
  std::filesystem::path lock = file_;
  lock += ".lock";
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    const int err = errno;
    // A folder that cannot even hold the lock cannot hold the profile's writes either.
    const SaveFault fault = faultOfErrno(err);
    setFault(fault, oneLine("cannot save to " + file_.string() + ": " + describeFault(fault, errnoText(err))));
    return;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      ::close(lockFd_);
      lockFd_ = -1;
      setFault(SaveFault::InUse, "cannot save to " + file_.string() + ": " + describeFault(SaveFault::InUse, ""));
      return;
    }
    // A file system without locks: go on unlocked rather than refuse the profile.
    log::warn("store: cannot lock " + lock.string() + " (" + errnoText(err) + ")");
  }
}

KeyValueStore::Opened KeyValueStore::openFile(std::string& why) {
  closeDb();
  const std::string path = file_.string();
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto refuse = [&](int code, const std::string& text) {
    const int err = db_ ? sqlite3_system_errno(db_) : 0;
    lastError_ = code;
    why = shortReason(text);
    SaveFault fault = faultOfSqlite(code, err);
    closeDb();
    if (fault == SaveFault::Damaged) return Opened::Damaged;
    setFault(fault, oneLine("cannot save to " + path + ": " + describeFault(fault, why)));
    return Opened::Refused;
  };
  if (rc != SQLITE_OK) return refuse(rc, db_ ? sqlite3_errmsg(db_) : "cannot open");
  sqlite3_extended_result_codes(db_, 1);
  // Another connection to the file (a second table's, a tool's) is waited for, not failed.
  sqlite3_busy_timeout(db_, 2000);

  // The integrity check reads every page: a damaged file is caught here, not mid-game.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const char* r = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = r ? r : "";
  } else {
    verdict = sqlite3_errmsg(db_);
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return refuse(rc, verdict);
  if (verdict != "ok") {
    why = shortReason(verdict.empty() ? "integrity check failed" : verdict);
    closeDb();
    return Opened::Damaged;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) return refuse(SQLITE_READONLY, "the file is read-only");

  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  char* err = nullptr;
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, &err);
  std::string setupError = err ? err : "";
  sqlite3_free(err);
  if (rc != SQLITE_OK) return refuse(sqlite3_extended_errcode(db_), setupError);
  std::string prepareWhy;
  if (!prepare(prepareWhy)) {
    why = prepareWhy;
    closeDb();
    return Opened::Damaged;  // a prefs table of another shape: not a store of ours
  }
  return Opened::Yes;
}

void KeyValueStore::openSnapshot(const std::string& why) {
  closeDb();
  memoryOnly_ = true;
  if (problem_.empty()) setFault(SaveFault::Unusable, oneLine("cannot save to " + file_.string() + ": " + why));
  std::string memWhy;
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
    log::error("store: cannot open a store in memory");
    return;
  }
  // What the file holds, read without writing anything beside it; a folder that cannot hold the
  // log's index is read ignoring the log (which a normal end has already folded into the file).
  bool copied = false;
  for (int attempt = 0; attempt < 2 && !copied; ++attempt) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) break;
    sqlite3* src = nullptr;
    int rc = attempt == 0
                 ? sqlite3_open_v2(file_.c_str(), &src, SQLITE_OPEN_READONLY, nullptr)
                 : sqlite3_open_v2(immutableUri(file_).c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(src, 2000);
      if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main")) {
        copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        sqlite3_backup_finish(b);
      }
    }
    sqlite3_close(src);
  }
  if (!prepare(memWhy)) {
    // A copy of a file with a prefs table of another shape: start the memory store empty.
    sqlite3_close(db_);
    db_ = nullptr;
    copied = false;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !prepare(memWhy)) log::error("store: " + memWhy);
  }
  problem_ += copied ? "; this run uses the profile as it was saved and keeps its changes in memory only"
                     : "; this run starts from an empty profile kept in memory only";
  log::error("store: " + problem_);
}

bool KeyValueStore::moveAside(const std::string& why) {
  closeDb();
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path base = file_;
  base += ".damaged-" + std::to_string(stamp);
  std::filesystem::path aside;
  bool moved = false;
  int err = 0;
  // The first free name: an earlier backup (even one made this same second) is never replaced.
  for (int n = 1; n < 1000 && !moved; ++n) {
    aside = base;
    if (n > 1) aside += "-" + std::to_string(n);
    moved = renameNoReplace(file_, aside);
    err = errno;
    if (!moved && err != EEXIST) break;
  }
  if (!moved) {
    log::error(oneLine("store: cannot move the damaged " + file_.string() + " aside: " + errnoText(err)));
    return false;
  }
  // The write-ahead log belongs to the damaged file; it must not be replayed into the new one.
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (renameNoReplace(side, sideAside)) continue;
    // The index is rebuilt from the log; the log itself is kept with its file or nothing starts.
    if (std::string_view(suffix) == "-shm" && std::filesystem::remove(side, ec)) continue;
    log::error("store: cannot move " + side.string() + " aside: " + errnoText(errno));
    return false;
  }
  recovery_ = oneLine("The saved profile " + file_.string() + " could not be read (" + why + "); it was moved to " +
                      aside.string() + " and the game starts with a new profile.");
  log::error(recovery_);
  return true;
}

void KeyValueStore::closeDb() {
  st_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  sqlTransaction_ = false;
}

}  // namespace engine
