#pragma once
// The lock that gives one copy of the program a store file: an exclusive lock on a lock file
// beside it, held for as long as the store is open and released with it (also by an abrupt end).
//
// Deleting or replacing the lock file would undo the lock: the next copy would create a file of
// its own and lock that. So the holder asks intact() before every commit: whether the file at
// the lock's path is still the very file it locked. All of the locking lives here, so a platform
// without these file locks replaces this one file.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class StoreLock {
 public:
  enum class Outcome {
    Held,       // this copy owns the file
    InUse,      // another copy holds the lock
    Unlocked,   // the file system has no locks: the store goes on without one
    NotAFile,   // something that is not a regular file has the lock file's name
    Failed,     // the lock file cannot be made (errno in `err`)
  };

  StoreLock() = default;
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Takes the lock on `lockFile`, creating the file when missing; never waits for another copy.
  Outcome acquire(const std::filesystem::path& lockFile, int& err);
  // False once the file at the lock's path is no longer the one locked: removed, or replaced by
  // another. True while no lock file was ever opened.
  bool intact() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::uint64_t device_ = 0, inode_ = 0;
};

}  // namespace engine
