#pragma once
// A SQLite file layer for tests that passes everything to the real one and, when told, makes the
// disk misbehave: every write from the n-th on fails (a full disk), the process is killed at the
// n-th write (an abrupt end at that exact moment), or database files open read-only. "Writes" are
// everything that changes a file: writes, truncations, syncs and growing the log's index.
//
//   FaultVfs::install();          // the default for every connection opened afterwards
//   FaultVfs::failWrites(1);      // from the next write on: SQLITE_FULL
//   FaultVfs::heal();             // the disk has room again
//   FaultVfs::uninstall();
#include <signal.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace fault_vfs {

class FaultVfs {
 public:
  static void install() {
    State& s = state();
    if (s.installed) return;
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.zName = "fault";
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = &open;
    s.vfs.pNext = nullptr;
    sqlite3_vfs_register(&s.vfs, 1);
    s.installed = true;
    heal();
  }
  static void uninstall() {
    State& s = state();
    if (!s.installed) return;
    sqlite3_vfs_unregister(&s.vfs);
    sqlite3_vfs_register(s.real, 1);
    s.installed = false;
  }
  // Writes from the n-th from now on (1: the next one) fail as on a full disk.
  static void failWrites(int n) { arm(n, Action::Fail); }
  // The process ends with SIGKILL just before its n-th write from now.
  static void killAtWrite(int n) { arm(n, Action::Kill); }
  // Database files (not their logs) opened from now on are opened read-only, as for a file the
  // program may not write.
  static void openReadOnly(bool on) { state().readOnly = on; }
  static void heal() {
    State& s = state();
    s.action = Action::None;
    s.countdown = 0;
    s.failing = false;
    s.readOnly = false;
  }
  // Writes seen since the last arm().
  static int writes() { return state().writes; }

 private:
  enum class Action { None, Fail, Kill };
  struct State {
    bool installed = false;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    Action action = Action::None;
    int countdown = 0;
    int writes = 0;
    bool failing = false;
    bool readOnly = false;
  };
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void arm(int n, Action a) {
    State& s = state();
    s.action = a;
    s.countdown = n;
    s.writes = 0;
    s.failing = false;
  }
  // True when this write must fail; kills when its moment has come.
  static bool hit() {
    State& s = state();
    ++s.writes;
    if (s.failing) {
      errno = ENOSPC;  // what SQLite reads as the system's reason
      return true;
    }
    if (s.action == Action::None || s.countdown <= 0) return false;
    if (--s.countdown > 0) return false;
    if (s.action == Action::Kill) raise(SIGKILL);
    s.failing = true;
    errno = ENOSPC;
    return true;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = state();
    File* f = reinterpret_cast<File*>(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    if (s.readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
      flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      flags |= SQLITE_OPEN_READONLY;
    }
    int rc = s.real->xOpen(s.real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) return rc;
    if (s.readOnly && outFlags && (flags & SQLITE_OPEN_MAIN_DB)) {
      *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    }
    methods(f->real->pMethods);
    f->base.pMethods = &s.methods;
    return SQLITE_OK;
  }

  static void methods(const sqlite3_io_methods* r) {
    sqlite3_io_methods& m = state().methods;
    if (m.iVersion) return;
    m.iVersion = r->iVersion < 3 ? r->iVersion : 3;
    m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
      return hit() ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), p, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return hit() ? SQLITE_FULL : real(f)->pMethods->xTruncate(real(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) {
      return hit() ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
    m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
    m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
    if (m.iVersion >= 2) {
      m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        // Growing the log's index takes disk space like any write.
        if (extend && hit()) return SQLITE_IOERR_SHMSIZE;
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
      };
      m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
      m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
    }
    if (m.iVersion >= 3) {
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
    }
  }
};

}  // namespace fault_vfs
