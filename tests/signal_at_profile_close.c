// Preloaded into the game by a test (LD_PRELOAD) to deliver a signal at one exact moment: as
// the game closes its profile. When SIGNAL_AT_PROFILE_CLOSE holds a signal number, closing a
// database connection whose file is named profile.db raises that signal right after the close,
// the last thing the game does before it exits.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>

static void raiseIfProfile(const char* file) {
  const char* sig = getenv("SIGNAL_AT_PROFILE_CLOSE");
  const size_t n = file ? strlen(file) : 0;
  if (sig && n >= 11 && strcmp(file + n - 11, "/profile.db") == 0) raise(atoi(sig));
}

int sqlite3_close(sqlite3* db) {
  int (*real)(sqlite3*) = (int (*)(sqlite3*))dlsym(RTLD_NEXT, "sqlite3_close");
  const char* name = db ? sqlite3_db_filename(db, "main") : NULL;
  char file[4096] = "";
  if (name) strncpy(file, name, sizeof file - 1);
  const int rc = real(db);
  raiseIfProfile(file);
  return rc;
}
