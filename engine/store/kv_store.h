#pragma once
// The persistent key-value store: the player's profile and settings, one SQLite file.
//
// Every write is visible at once to later reads. Writes wait in memory until flush(), which
// commits all of them in one SQLite transaction: an abrupt kill loses at most the writes since
// the last flush, never part of a flush, and never damages the file. A StoreTransaction holds
// flushes back until its scope ends, so a change made of several writes (a purchase: the coins
// and what they bought) is committed whole or not at all. Closing the store flushes.
//
// One copy of the program owns a store file at a time (a lock file beside it). When the file
// cannot be saved to (another copy owns it, the file or folder is read-only, the disk is full,
// the folder cannot be used), saveFault() and saveProblem() say why and the store runs in
// memory on what the file held, so the player keeps seeing the real profile; a commit that fails
// keeps its writes and tries them again at the next flush. Only a file that SQLite finds damaged
// (its full integrity check fails, or its prefs table is not of the store's shape) is moved
// aside, under a name no other file has; then the store starts empty. Nothing else ever moves or
// replaces the file.
//
// Every commit first makes sure the store still owns its file. A lock file removed or replaced
// while the store is open may have let a second copy in, and a file replaced by another is no
// longer this profile: from then on the store keeps its changes in memory only, as when it
// cannot save. A file deleted while open is written back whole to its path, and saving goes on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/store_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class BackgroundSync;

// Bytes stored as a blob (nothing in the game writes one; a damaged or foreign store may).
struct StoredBlob {
  std::string bytes;
  bool operator==(const StoredBlob&) const = default;
};
// A stored value as SQLite typed it: missing, integer, real, text or blob.
using StoredValue = std::variant<std::monostate, long long, double, std::string, StoredBlob>;

// Why the store cannot save to its file now.
enum class SaveFault {
  None,
  InUse,     // another copy of the program owns the file
  ReadOnly,  // the file or its folder cannot be written
  DiskFull,
  Unusable,  // the folder cannot be made or used (a file in its place, a path too long, ...)
  Damaged,   // the file is damaged and could not be moved aside
  WriteFailed,
  LockLost,  // the lock file was removed or replaced while the store was open
  Replaced,  // another file was put in the store file's place while it was open
};

class KeyValueStore {
 public:
  // Opens or creates the database file; its folder is created when missing. ":memory:" is a
  // store that is meant to live in memory only (it saves nothing and reports no fault).
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one value of one kind; reading it as another kind yields the default. An
  // integer beyond the range of int reads as the nearest end of that range.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  // The value as stored, of whatever kind (for readers that decide what a damaged value means).
  StoredValue value(std::string_view key) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Commits every write so far to durable storage and returns whether everything written is
  // saved. Inside a StoreTransaction the commit waits for the transaction's end, and the result
  // only says whether the store can save.
  bool flush();
  // flush(), and with a background sync (syncInBackground) waits for it too: what the program
  // reports as it closes.
  bool flushAndSync();

  const std::filesystem::path& file() const { return file_; }
  // Empty unless the file on disk was damaged and moved aside when the store opened.
  const std::string& recoveryMessage() const { return recovery_; }
  // Whether writes reach the file; when not, why, and a one-line message naming the file.
  bool canSave() const { return fault_ == SaveFault::None; }
  SaveFault saveFault() const { return fault_; }
  const std::string& saveProblem() const { return problem_; }

  // The SQLite connection, for a second table in the same file. Statements on it commit on their
  // own, or with the prefs when run inside a StoreTransaction (which holds a SQLite transaction
  // open for its scope). While the store cannot save, this is the in-memory copy.
  sqlite3* database() const { return db_; }

  // The store the game uses (set by the app at start-up, by tests per fixture).
  static KeyValueStore* current();
  static void setCurrent(KeyValueStore* store);

  // Commits that do not wait for the disk: each is written to the file's log before flush()
  // returns, so it survives the program's crash or kill from then on exactly as before, and
  // `sync` makes it durable against a power loss a moment later, on its own thread (a failed
  // sync is a save fault, WriteFailed, at the next commit). Null: each commit waits for the
  // disk itself (the default). `sync` must outlive the store.
  void syncInBackground(BackgroundSync* sync);

  // Where the file is only a working copy that the platform copies to lasting storage (a
  // browser's IndexedDB): the hook runs after every commit that wrote the file, and the platform
  // reports each copy's outcome. A failed copy is a save fault like a failed commit (WriteFailed,
  // with the reason) until a copy succeeds.
  static void setCommitHook(std::function<void()> hook);
  void reportCopy(bool saved, const std::string& why);

 private:
  friend class StoreTransaction;
  struct Statements;
  enum class Opened { Yes, Damaged, Refused };

  void acquireLock();
  bool sideFilesUsable();
  Opened openFile(std::string& why);
  void checkOwnership();
  void keepInMemory(SaveFault fault, const std::string& message);
  void writeBack();
  std::filesystem::path logPath() const;  // the write-ahead log beside the file
  void rememberLog();
  bool logIsOurs() const;
  bool prepare(std::string& why);
  void openSnapshot(const std::string& why);
  bool moveAside(const std::string& why);
  void closeDb();
  bool commit();
  bool exec(const char* sql);
  bool writePending();
  void setFault(SaveFault fault, const std::string& message);
  void beginTransaction();
  void endTransaction();
  // SQLite's durability for the way commits are synced (syncInBackground).
  void applySyncMode();
  // How the background sync last went: empty, it succeeded; else why it failed.
  void noteSync(const std::string& why);

  std::filesystem::path file_;
  std::string recovery_;
  std::string problem_;
  SaveFault fault_ = SaveFault::None;
  bool memoryOnly_ = false;  // db_ is an in-memory copy: the fault lasts the whole run
  StoreLock lock_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> st_;
  int lastError_ = 0;  // SQLite's extended code of the last failed statement
  // Writes since the last commit, by key; a monostate is a deletion.
  std::map<std::string, StoredValue, std::less<>> pending_;
  bool clearAll_ = false;     // deleteAll() since the last commit
  int transactionDepth_ = 0;  // open StoreTransaction scopes
  bool sqlTransaction_ = false;
  // The write-ahead log this store writes (device and inode; 0 while none is known): once the
  // file was replaced, a log of ours left under its name would be replayed into the other file.
  std::uint64_t logDevice_ = 0, logInode_ = 0;
  bool copyFailed_ = false;  // the platform's last copy of the file failed (reportCopy)
  BackgroundSync* sync_ = nullptr;  // syncs the log after each commit (syncInBackground)
  bool syncFailed_ = false;         // its last sync failed
};

// Groups writes into one commit: flushes inside the scope are held back, and the end of the
// outermost scope commits everything written since the last commit at once.
class StoreTransaction {
 public:
  explicit StoreTransaction(KeyValueStore& store);
  // On the game's current store.
  StoreTransaction();
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  KeyValueStore& store_;
};

// Shorthand for the current store; the game code reads and writes through this.
KeyValueStore& prefs();

}  // namespace engine
