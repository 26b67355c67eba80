// Opening the store's file: the lock that gives one copy of the program the file, telling a
// damaged file from one that merely cannot be written, moving a damaged file aside under a
// fresh name, and the in-memory copy a store runs on when it cannot save. Also what a commit
// does when the file or its lock was taken away while the store was open.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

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

// The database as this connection sees it, the writes of its open transaction included, as a
// new database in memory; null when it cannot be read.
sqlite3* inMemoryCopy(sqlite3* db) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  if (!bytes) return nullptr;
  // A database in memory keeps no write-ahead log: its header must say it uses none.
  if (size > 19) bytes[18] = bytes[19] = 1;
  sqlite3* copy = nullptr;
  if (sqlite3_open(":memory:", &copy) != SQLITE_OK) {
    sqlite3_free(bytes);
    sqlite3_close(copy);
    return nullptr;
  }
  // The copy owns the bytes from here on, also when it refuses them.
  if (sqlite3_deserialize(copy, "main", bytes, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
    sqlite3_close(copy);
    return nullptr;
  }
  return copy;
}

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
  if (fault_ == SaveFault::None) sideFilesUsable();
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
  int err = 0;
  switch (lock_.acquire(lock, err)) {
    case StoreLock::Outcome::Held:
      return;
    case StoreLock::Outcome::InUse:
      setFault(SaveFault::InUse, "cannot save to " + file_.string() + ": " + describeFault(SaveFault::InUse, ""));
      return;
    case StoreLock::Outcome::Unlocked:
      // A file system without locks: go on unlocked rather than refuse the profile.
      log::warn("store: cannot lock " + lock.string() + " (" + errnoText(err) + ")");
      return;
    case StoreLock::Outcome::NotAFile:
      setFault(SaveFault::Unusable, oneLine("cannot save to " + file_.string() + ": " +
                                            describeFault(SaveFault::Unusable, lock.string() + " is not a file")));
      return;
    case StoreLock::Outcome::Failed: {
      // A folder that cannot even hold the lock cannot hold the profile's writes either.
      const SaveFault fault = faultOfErrno(err);
      setFault(fault, oneLine("cannot save to " + file_.string() + ": " + describeFault(fault, errnoText(err))));
      return;
    }
  }
}

// The write-ahead log and its index must be files SQLite can open and write; anything else
// under their names (a folder, a pipe) leaves the folder unusable for the profile, however
// writable the file itself is.
bool KeyValueStore::sideFilesUsable() {
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::error_code ec;
    const auto type = std::filesystem::status(side, ec).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular) continue;
    const std::string what = type == std::filesystem::file_type::directory ? " is a folder, not a file" : " is not a file";
    setFault(SaveFault::Unusable,
             oneLine("cannot save to " + file_.string() + ": " + describeFault(SaveFault::Unusable, side.string() + what)));
    return false;
  }
  return true;
}

KeyValueStore::Opened KeyValueStore::openFile(std::string& why) {
  closeDb();
  const std::string path = file_.string();
  // SQLite takes an empty file for a new database: say so, as nothing of a profile is in it.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) == 0 && !ec)
    log::warn(oneLine("store: " + path + " is empty (0 bytes), so it holds no profile; the game starts a new profile in it"));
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

  // The full integrity check reads every page and checks every key against the table's order,
  // so a damaged key is caught here, not read as missing mid-game (on a profile of a few pages
  // it costs well under a millisecond; bench/store_bench.cpp).
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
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
  applySyncMode();
  rememberLog();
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

void KeyValueStore::checkOwnership() {
  if (memoryOnly_ || !db_) return;
  if (!lock_.intact()) {
    keepInMemory(SaveFault::LockLost, "cannot save to " + file_.string() + ": " +
                                          describeFault(SaveFault::LockLost, lock_.path().string()));
    return;
  }
  // Whether the file at the path is still the one open (SQLite compares the two).
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    // Someone else's file now: it is never written over. SQLite leaves the log of a file that
    // has moved where it is; replayed into the other file, ours would damage it.
    const bool ownLog = logIsOurs();
    keepInMemory(SaveFault::Replaced, "cannot save to " + file_.string() + ": " + describeFault(SaveFault::Replaced, ""));
    for (const char* suffix : {"-wal", "-shm"}) {
      if (!ownLog) break;
      std::filesystem::path side = file_;
      side += suffix;
      std::filesystem::remove(side, ec);
    }
    return;
  }
  writeBack();
}

std::filesystem::path KeyValueStore::logPath() const {
  std::filesystem::path log = file_;
  log += "-wal";
  return log;
}

void KeyValueStore::rememberLog() {
  const std::filesystem::path log = logPath();
  struct stat st {};
  const bool found = ::stat(log.c_str(), &st) == 0;
  logDevice_ = found ? static_cast<std::uint64_t>(st.st_dev) : 0;
  logInode_ = found ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

bool KeyValueStore::logIsOurs() const {
  const std::filesystem::path log = logPath();
  struct stat st {};
  return logInode_ != 0 && ::stat(log.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == logDevice_ &&
         static_cast<std::uint64_t>(st.st_ino) == logInode_;
}

void KeyValueStore::keepInMemory(SaveFault fault, const std::string& message) {
  sqlite3* copy = inMemoryCopy(db_);
  if (sqlTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // the copy holds its writes
  closeDb();
  memoryOnly_ = true;
  db_ = copy;
  std::string why;
  if (!db_ && sqlite3_open(":memory:", &db_) != SQLITE_OK) log::error("store: cannot open a store in memory");
  if (!prepare(why)) log::error("store: " + why);
  setFault(fault, oneLine(message + (copy ? "; this run keeps its changes in memory only"
                                          : "; this run goes on in memory from what it has not saved yet")));
  log::error("store: " + problem_);
}

// The file was deleted while open. SQLite still reads all of it through the descriptor it
// holds, so the whole profile is copied out, and a new file at the path is made of the copy.
void KeyValueStore::writeBack() {
  sqlite3* copy = inMemoryCopy(db_);
  if (!copy) {
    keepInMemory(SaveFault::WriteFailed,
                 "cannot save to " + file_.string() + ": it was deleted while the game ran and cannot be read back");
    return;
  }
  if (sqlTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // the copy holds its writes
  closeDb();
  // The log and its index belonged to the deleted file: replayed into the new one they would
  // damage it. Closing the last connection removes them; whatever is left goes too.
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(side, ec))) std::filesystem::remove(side, ec);
  }
  std::string why;
  bool restored = openFile(why) == Opened::Yes;
  if (restored) {
    sqlite3_backup* b = sqlite3_backup_init(db_, "main", copy, "main");
    restored = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
    if (!restored) why = oneLine(sqlite3_errmsg(db_));
    restored = restored && prepare(why);
  }
  if (!restored) {
    // The folder will not take a new file: the run goes on from the copy, in memory.
    closeDb();
    memoryOnly_ = true;
    db_ = copy;
    std::string memWhy;
    if (!prepare(memWhy)) log::error("store: " + memWhy);
    setFault(fault_ != SaveFault::None ? fault_ : SaveFault::WriteFailed,
             oneLine("cannot save to " + file_.string() + ": it was deleted while the game ran and cannot be made "
                     "again (" + why + "); this run keeps its changes in memory only"));
    log::error("store: " + problem_);
    return;
  }
  sqlite3_close(copy);
  log::warn(oneLine("store: " + file_.string() + " was deleted while the game ran; the whole profile was written "
                    "back to it"));
}

void KeyValueStore::closeDb() {
  st_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  sqlTransaction_ = false;
}

}  // namespace engine
