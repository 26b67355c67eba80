#pragma once
// What the store's two source files share: its prepared statements, how it reads the failures
// of SQLite and of the file system (which mean a damaged file, moved aside, and which only mean
// the file cannot be written now, kept as it is), and the one-line form of its messages.
#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "engine/store/kv_store.h"

namespace engine {

struct KeyValueStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ~Statements() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
  }
};

inline SaveFault faultOfErrno(int err) {
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
      return SaveFault::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return SaveFault::DiskFull;
    case 0:
      return SaveFault::WriteFailed;
    default:
      return SaveFault::Unusable;  // ENOTDIR, ENAMETOOLONG, ENOENT, ELOOP, EISDIR, ...
  }
}

// `code` is SQLite's (extended) result code, `sysErr` the errno behind it when there was one.
// Damaged is returned only for what says the file's content is wrong.
inline SaveFault faultOfSqlite(int code, int sysErr) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:
      return SaveFault::Damaged;
    case SQLITE_FULL:
      return SaveFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SaveFault::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SaveFault::InUse;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTFOUND:
    case SQLITE_NOLFS:
      return sysErr == EACCES || sysErr == EROFS || sysErr == EPERM ? SaveFault::ReadOnly : SaveFault::Unusable;
    case SQLITE_IOERR:
      return sysErr ? (faultOfErrno(sysErr) == SaveFault::Unusable ? SaveFault::WriteFailed : faultOfErrno(sysErr))
                    : SaveFault::WriteFailed;
    default:
      return SaveFault::WriteFailed;
  }
}

// What a fault means, in words, followed by the system's own words for it.
inline std::string describeFault(SaveFault fault, const std::string& detail) {
  const char* meaning = "";
  switch (fault) {
    case SaveFault::None: return detail;
    case SaveFault::InUse: meaning = "another copy of the program is using it"; break;
    case SaveFault::ReadOnly: meaning = "it is read-only"; break;
    case SaveFault::DiskFull: meaning = "the disk is full"; break;
    case SaveFault::Unusable: meaning = "its folder cannot be used"; break;
    case SaveFault::Damaged: meaning = "the file is damaged"; break;
    case SaveFault::WriteFailed: meaning = "writing failed"; break;
    case SaveFault::LockLost: meaning = "its lock file was removed or replaced, so another copy of the program may be using it"; break;
    case SaveFault::Replaced: meaning = "another file was put in its place"; break;
  }
  return detail.empty() ? meaning : std::string(meaning) + " (" + detail + ")";
}

// Line breaks and other control characters become spaces, so a message stays one log line.
inline std::string oneLine(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A system's or SQLite's account of a fault, made one line and cut to a readable length.
inline std::string shortReason(const std::string& s) {
  std::string out = oneLine(s);
  if (out.size() > 160) out = out.substr(0, 157) + "...";
  return out;
}

}  // namespace engine
