#pragma once
// Files made durable on a thread of their own. A store that syncs in the background
// (KeyValueStore::syncInBackground) writes each commit to its log before flush() returns, so the
// commit survives the program's own crash or kill from then on, and asks this to sync the log to
// the disk after it, against a power loss, without the frame waiting for the disk. Requests for
// a file already waiting to be synced are one sync. Whether the last sync failed is kept for the
// store to report at its next commit (a later sync that succeeds makes everything written
// before it durable too: the log is one file).
//
//   BackgroundSync sync;  store.syncInBackground(&sync);   (the sync outlives the store)
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundSync {
 public:
  BackgroundSync();
  // Syncs what was asked, then stops.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Syncs the file's data and its folder's entry for it, soon. A file that is gone by then
  // (a log folded into its database and removed) needs nothing.
  void request(const std::filesystem::path& file);
  // Waits until every file asked for so far is synced.
  void waitIdle();
  // Why the last sync done failed; empty when it succeeded (or none was done yet).
  std::string failure();

 private:
  void run();
  static std::string sync(const std::filesystem::path& file);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<std::filesystem::path> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::string failure_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace engine
