// SQLite, loaded when the settings store first needs it rather than with the
// library. Debian's SQLite binds all its symbols at load time, which made every
// program linked with the library (a one-line riz command among them) pay for it
// at start-up whether it touched a setting or not.
//
// The functions the store calls are defined here under SQLite's own names and
// forward to the loaded library. They are hidden like everything else in the
// library, so a host's own SQLite (or a test's) is neither shadowed nor used.
#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdarg>
#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::sqlite {
namespace {

void* library() {
  static void* const handle = [] {
    // Kept loaded for the life of the process: connections live in thread states.
    void* h = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
      const char* why = ::dlerror();
      throw Error(
          err::kAutomationError, u"SettingsStore",
          u"SQLite cannot be loaded: " + fromUtf8(why != nullptr ? why : "no reason given"));
    }
    return h;
  }();
  return handle;
}

template <typename F>
F symbol(const char* name) {
  void* found = ::dlsym(library(), name);
  if (found == nullptr) {
    throw Error(err::kAutomationError, u"SettingsStore",
                u"SQLite lacks " + fromUtf8(name) + u": too old a version");
  }
  return reinterpret_cast<F>(found);
}

}  // namespace
}  // namespace ra_riz::sqlite

// Each looks its target up once; the lookup is thread-safe as a local static.
#define RA_RIZ_SQLITE(name, args)                                            \
  static const auto real = ra_riz::sqlite::symbol<decltype(&::name)>(#name); \
  return real args

extern "C" {

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
  RA_RIZ_SQLITE(sqlite3_open_v2, (filename, db, flags, vfs));
}
int sqlite3_close_v2(sqlite3* db) { RA_RIZ_SQLITE(sqlite3_close_v2, (db)); }
const char* sqlite3_errmsg(sqlite3* db) { RA_RIZ_SQLITE(sqlite3_errmsg, (db)); }
int sqlite3_system_errno(sqlite3* db) { RA_RIZ_SQLITE(sqlite3_system_errno, (db)); }
int sqlite3_db_readonly(sqlite3* db, const char* name) {
  RA_RIZ_SQLITE(sqlite3_db_readonly, (db, name));
}
int sqlite3_busy_handler(sqlite3* db, int (*handler)(void*, int), void* data) {
  RA_RIZ_SQLITE(sqlite3_busy_handler, (db, handler, data));
}
int sqlite3_set_authorizer(sqlite3* db,
                           int (*authorize)(void*, int, const char*, const char*, const char*,
                                            const char*),
                           void* data) {
  RA_RIZ_SQLITE(sqlite3_set_authorizer, (db, authorize, data));
}
int sqlite3_file_control(sqlite3* db, const char* name, int op, void* arg) {
  RA_RIZ_SQLITE(sqlite3_file_control, (db, name, op, arg));
}
int sqlite3_exec(sqlite3* db, const char* sql, int (*row)(void*, int, char**, char**), void* data,
                 char** message) {
  RA_RIZ_SQLITE(sqlite3_exec, (db, sql, row, data, message));
}
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt,
                       const char** tail) {
  RA_RIZ_SQLITE(sqlite3_prepare_v2, (db, sql, bytes, stmt, tail));
}
int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned int flags,
                       sqlite3_stmt** stmt, const char** tail) {
  RA_RIZ_SQLITE(sqlite3_prepare_v3, (db, sql, bytes, flags, stmt, tail));
}
int sqlite3_step(sqlite3_stmt* stmt) { RA_RIZ_SQLITE(sqlite3_step, (stmt)); }
int sqlite3_reset(sqlite3_stmt* stmt) { RA_RIZ_SQLITE(sqlite3_reset, (stmt)); }
int sqlite3_finalize(sqlite3_stmt* stmt) { RA_RIZ_SQLITE(sqlite3_finalize, (stmt)); }
int sqlite3_clear_bindings(sqlite3_stmt* stmt) { RA_RIZ_SQLITE(sqlite3_clear_bindings, (stmt)); }
int sqlite3_bind_blob(sqlite3_stmt* stmt, int i, const void* data, int n, void (*free)(void*)) {
  RA_RIZ_SQLITE(sqlite3_bind_blob, (stmt, i, data, n, free));
}
int sqlite3_bind_text16(sqlite3_stmt* stmt, int i, const void* data, int n, void (*free)(void*)) {
  RA_RIZ_SQLITE(sqlite3_bind_text16, (stmt, i, data, n, free));
}
const void* sqlite3_column_blob(sqlite3_stmt* stmt, int i) {
  RA_RIZ_SQLITE(sqlite3_column_blob, (stmt, i));
}
const void* sqlite3_column_text16(sqlite3_stmt* stmt, int i) {
  RA_RIZ_SQLITE(sqlite3_column_text16, (stmt, i));
}
int sqlite3_column_bytes(sqlite3_stmt* stmt, int i) {
  RA_RIZ_SQLITE(sqlite3_column_bytes, (stmt, i));
}
int sqlite3_column_bytes16(sqlite3_stmt* stmt, int i) {
  RA_RIZ_SQLITE(sqlite3_column_bytes16, (stmt, i));
}
int sqlite3_column_int(sqlite3_stmt* stmt, int i) { RA_RIZ_SQLITE(sqlite3_column_int, (stmt, i)); }
int sqlite3_column_type(sqlite3_stmt* stmt, int i) {
  RA_RIZ_SQLITE(sqlite3_column_type, (stmt, i));
}
int sqlite3_stricmp(const char* a, const char* b) { RA_RIZ_SQLITE(sqlite3_stricmp, (a, b)); }

// Variadic in SQLite: the store uses only the options that take an int and an
// int* (an on/off switch and where to report it), which it forwards as such.
int sqlite3_db_config(sqlite3* db, int op, ...) {
  va_list rest;
  va_start(rest, op);
  const int value = va_arg(rest, int);
  int* reported = va_arg(rest, int*);
  va_end(rest);
  static const auto real = ra_riz::sqlite::symbol<int (*)(sqlite3*, int, ...)>("sqlite3_db_config");
  return real(db, op, value, reported);
}

}  // extern "C"

#undef RA_RIZ_SQLITE
