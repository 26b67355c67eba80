#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

StoreLock::Outcome StoreLock::acquire(const std::filesystem::path& lockFile, int& err) {
  path_ = lockFile;
  // Opened without waiting, so a pipe under the lock file's name cannot hold the start.
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    err = errno;
    return Outcome::Failed;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = errno;
    ::close(fd_);
    fd_ = -1;
    return Outcome::NotAFile;
  }
  device_ = static_cast<std::uint64_t>(st.st_dev);
  inode_ = static_cast<std::uint64_t>(st.st_ino);
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return Outcome::Held;
  err = errno;
  if (err == EWOULDBLOCK) {
    ::close(fd_);
    fd_ = -1;
    return Outcome::InUse;
  }
  return Outcome::Unlocked;
}

bool StoreLock::intact() const {
  if (fd_ < 0) return true;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    // Gone (or its folder with it). Any other failure says nothing about the lock; a commit
    // that cannot reach the folder fails on its own.
    return errno != ENOENT && errno != ENOTDIR;
  }
  return static_cast<std::uint64_t>(st.st_dev) == device_ && static_cast<std::uint64_t>(st.st_ino) == inode_;
}

}  // namespace engine
