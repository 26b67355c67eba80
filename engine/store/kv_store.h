#pragma once
// The persistent key-value store: the player's profile and settings, one SQLite file.
//
// Every write is visible at once to later reads. Writes collect in an open transaction;
// flush() commits it, which is the durable point: an abrupt kill loses at most the writes
// since the last flush and never damages the file. Closing the store flushes.
// A file that cannot be opened as a store is moved aside (the message names both paths)
// and the store starts empty, so the game always boots.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Opens or creates the database file; its folder is created when missing.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one value of one kind; reading it as another kind yields the default.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Commits every write so far to durable storage.
  void flush();

  const std::filesystem::path& file() const { return file_; }
  // The open database, for companions that keep tables of their own in the same file. Their
  // writes join the store's open transaction, if any, and are made durable by flush().
  sqlite3* database() const { return db_; }
  // Empty unless the file on disk was damaged and moved aside when the store opened.
  const std::string& recoveryMessage() const { return recovery_; }

  // The store the game uses (set by the app at start-up, by tests per fixture).
  static KeyValueStore* current();
  static void setCurrent(KeyValueStore* store);

 private:
  struct Statements;
  bool open();
  void moveAside(const std::string& why);
  void begin();
  void exec(const char* sql) const;

  std::filesystem::path file_;
  std::string recovery_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> st_;
  bool inTransaction_ = false;
};

// Shorthand for the current store; the game code reads and writes through this.
KeyValueStore& prefs();

// The user's data folder for the game: $XDG_DATA_HOME/highway or ~/.local/share/highway.
std::filesystem::path defaultDataDir();

}  // namespace engine
