/*
 * A worker thread takes requested paths in batches and flushes them to the disk, so a request
 * costs its caller only a short lock. One mutex guards the list, the flags and the last outcome.
 * wake_ rouses the worker; idle_ releases those waiting for it to finish.
 */
#include "engine/store/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

BackgroundSync::BackgroundSync() : thread_([this] { run(); }) {}

BackgroundSync::~BackgroundSync() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundSync::request(const std::filesystem::path& file) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(pending_.begin(), pending_.end(), file) == pending_.end()) pending_.push_back(file);
  }
  wake_.notify_one();
}

void BackgroundSync::waitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

std::string BackgroundSync::failure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void BackgroundSync::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, and everything asked for is synced
    std::vector<std::filesystem::path> files;
    // Emptying the list before syncing lets a file written again during its own sync be queued
    // anew.
    files.swap(pending_);
    busy_ = true;
    // The disk work runs unlocked so request() need not wait for it; busy_ tells waitIdle() the
    // batch is still out.
    lock.unlock();
    std::string why;
    // One failure marks the whole batch: if A fails and B then succeeds, A's reason stays.
    for (const auto& f : files)
      if (std::string failed = sync(f); !failed.empty()) why = failed;
    lock.lock();
    busy_ = false;
    failure_ = why;
    if (pending_.empty()) idle_.notify_all();
  }
}

std::string BackgroundSync::sync(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::string() : file.string() + ": " + std::strerror(errno);
  std::string why;
  if (::fdatasync(fd) != 0) why = file.string() + ": " + std::strerror(errno);
  ::close(fd);
  if (!why.empty()) return why;
  // The folder's entry for the file, in case the file is new.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return std::string();
  // EINVAL means the file system cannot sync a folder, which is not counted as a failure.
  if (::fsync(dir) != 0 && errno != EINVAL) why = folder.string() + ": " + std::strerror(errno);
  ::close(dir);
  return why;
}

}  // namespace engine
