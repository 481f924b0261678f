#include "ra_riz/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/utf.h"

namespace ra_riz {
namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr int kSetupRetryMs = 5;
constexpr int kFormatVersion = 1;

// Creates the folders of a path that are missing, user-only.
bool makeFolders(const std::string& file) {
  for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string folder = file.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A statement prepared once per connection and kept: preparing costs more than
// running it. Each use binds afresh and leaves it reset.
class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt*& cache, const char* sql) {
    if (cache == nullptr) {
      rc_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cache, nullptr);
    }
    stmt_ = cache;
  }
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  void bind(int index, const String& text) {
    sqlite3_bind_text16(stmt_, index, text.data(), static_cast<int>(text.size() * 2),
                        SQLITE_TRANSIENT);
  }
  int step() { return sqlite3_step(stmt_); }
  String column(int index) {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, index));
    const int bytes = sqlite3_column_bytes16(stmt_, index);
    return text == nullptr ? String() : String(text, static_cast<std::size_t>(bytes) / 2);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

int pageSize(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int size = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    size = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return size;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  for (sqlite3_stmt* stmt : {upsert_, select_, list_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

std::string SqliteSettingsStore::defaultPath() {
  if (const char* p = std::getenv("RA_RIZ_SETTINGS"); p != nullptr && *p != '\0') return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x == '/') {
    return std::string(x) + "/ra_riz/settings.sqlite3";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : ".") +
         "/.config/ra_riz/settings.sqlite3";
}

void SqliteSettingsStore::fail(const std::string& what) {
  const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
  throw Error(err::kPathFileAccessError, u"SettingsStore",
              fromUtf8("Settings store " + path_ + ": " + what + ": " + reason));
}

sqlite3* SqliteSettingsStore::connection() {
  if (db_ != nullptr) return db_;
  if (!makeFolders(path_)) {
    throw Error(err::kPathNotFound, u"SettingsStore",
                fromUtf8("Settings store " + path_ + ": cannot create its folder"));
  }
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path_.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  db_ = db;
  if (rc != SQLITE_OK) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    db_ = nullptr;
    throw Error(err::kPathFileAccessError, u"SettingsStore",
                fromUtf8("Settings store " + path_ + ": cannot open: " + reason));
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The first statement reads the file: one that is not a database fails here,
  // before anything could be written to it.
  // Closing drops the journal files this connection opened (it has written nothing).
  auto refuse = [this](const char* what, const std::string& reason) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw Error(err::kPathFileAccessError, u"SettingsStore",
                fromUtf8("Settings store " + path_ + ": " + what + ": " + reason));
  };
  // Runs sql; with a row callback, the first column of the first row lands in row.
  auto exec = [&](const char* sql, const char* what, std::string* row = nullptr) {
    const auto first = [](void* out, int, char** values, char**) {
      auto* text = static_cast<std::string*>(out);
      if (text->empty() && values[0] != nullptr) *text = values[0];
      return 0;
    };
    // Switching a new file to WAL answers "locked" at once, without the busy
    // handler, while another process opens it too: wait as the handler would.
    int rc = SQLITE_OK;
    for (int waited = 0;; waited += kSetupRetryMs) {
      if (row != nullptr) row->clear();
      rc = sqlite3_exec(db_, sql, row != nullptr ? +first : nullptr, row, nullptr);
      if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED) break;
      if (waited >= kBusyTimeoutMs) break;
      sqlite3_sleep(kSetupRetryMs);
    }
    if (rc != SQLITE_OK) refuse(what, sqlite3_errmsg(db_));
  };
  constexpr const char* kUnreadable = "not a readable settings store";
  exec("SELECT count(*) FROM sqlite_schema", kUnreadable);
  // SQLite reads a last page that was cut short as zeros and takes them for data
  // (and a write would fill the file up again); a store always holds whole pages.
  if (const int page = pageSize(db_); page > 0) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && info.st_size % page != 0) {
      refuse(kUnreadable, "the file is cut short");
    }
  }
  // SQLite finds a damaged page only when a statement passes it, and would write
  // into a damaged tree meanwhile: every page is checked before the first write.
  // A settings file is small enough for that to cost next to nothing.
  std::string verdict;
  exec("PRAGMA quick_check(1)", kUnreadable, &verdict);
  if (verdict != "ok") {
    // The first finding, on one line, without SQLite's banner.
    constexpr std::string_view kBanner = "*** in database main ***\n";
    if (verdict.starts_with(kBanner)) verdict.erase(0, kBanner.size());
    for (char& c : verdict) {
      if (c == '\n') c = ' ';
    }
    refuse(kUnreadable, "the file is damaged: " + verdict);
  }
  exec("PRAGMA journal_mode=WAL", "cannot switch to WAL");
  exec("PRAGMA synchronous=NORMAL", "cannot set synchronous");
  exec(
      "CREATE TABLE IF NOT EXISTS settings ("
      " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
      " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID",
      "cannot create the settings table");
  exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str(), "cannot mark version");
  return db_;
}

void SqliteSettingsStore::save(const String& application, const String& section, const String& key,
                               const String& value) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  Statement upsert(db, upsert_,
                   "INSERT INTO settings (application, section, key, value) VALUES (?, ?, ?, ?)"
                   " ON CONFLICT (application, section, key) DO UPDATE SET value = excluded.value");
  if (!upsert.ok()) fail("cannot prepare a write");
  upsert.bind(1, application);
  upsert.bind(2, section);
  upsert.bind(3, key);
  upsert.bind(4, value);
  // A single statement is its own transaction, committed when it is done.
  if (upsert.step() != SQLITE_DONE) fail("cannot write");
}

String SqliteSettingsStore::read(const String& application, const String& section,
                                 const String& key, const String& defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  Statement select(db, select_,
                   "SELECT value FROM settings WHERE application = ? AND section = ? AND key = ?");
  if (!select.ok()) fail("cannot prepare a read");
  select.bind(1, application);
  select.bind(2, section);
  select.bind(3, key);
  const int rc = select.step();
  if (rc == SQLITE_ROW) return select.column(0);
  if (rc != SQLITE_DONE) fail("cannot read");
  return defaultValue;
}

std::vector<std::pair<String, String>> SqliteSettingsStore::list(const String& application,
                                                                 const String& section) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  Statement select(db, list_,
                   "SELECT key, value FROM settings WHERE application = ? AND section = ?"
                   " ORDER BY key");
  if (!select.ok()) fail("cannot prepare a listing");
  select.bind(1, application);
  select.bind(2, section);
  std::vector<std::pair<String, String>> rows;
  int rc = 0;
  while ((rc = select.step()) == SQLITE_ROW) rows.emplace_back(select.column(0), select.column(1));
  if (rc != SQLITE_DONE) fail("cannot list");
  return rows;
}

}  // namespace ra_riz
