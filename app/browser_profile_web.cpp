// The profile's folder in a browser: the page (web/page.js) keeps it in IndexedDB and holds
// the profile's lock across the browser's tabs. Here the store meets both: after each commit
// the page copies the folder to IndexedDB and reports the outcome back, and the store's file
// lock asks the page whether this tab holds the profile.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <string>

#include "engine/store/kv_store.h"

namespace {

// Every commit that wrote the file starts a copy of the folder to IndexedDB.
const bool kCopiesAfterCommits = [] {
  engine::KeyValueStore::setCommitHook([] { EM_ASM({ if (Module.copyProfile) Module.copyProfile(); }); });
  return true;
}();

}  // namespace

// The page reports each copy: saved (1) or not (0), with the browser's reason.
extern "C" EMSCRIPTEN_KEEPALIVE void highway_profile_copied(int saved, const char* why) {
  if (engine::KeyValueStore* store = engine::KeyValueStore::current()) store->reportCopy(saved != 0, why ? why : "");
}

// The store's one-copy lock (flock on "profile.db.lock", the only file the game locks). The
// browser has no file locks between tabs, and emscripten's own flock always succeeds: here an
// exclusive lock is granted when this tab holds the page's lock on the profile.
extern "C" int flock(int fd, int operation) {
  (void)fd;
  if (!(operation & LOCK_EX)) return 0;
  const int held = EM_ASM_INT({ return Module.profileLockHeld ? (Module.profileLockHeld() ? 1 : 0) : 1; });
  if (held) return 0;
  errno = EWOULDBLOCK;
  return -1;
}
