#include "ra_riz/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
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
constexpr const char* kNotText = "a stored text is a BLOB of an odd length";

// The columns of the one table, as SQLite keeps them in the schema.
constexpr std::string_view kTable =
    "settings ("
    " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID";

// SQLite keeps text as UTF-8 and converts on the way in and out: a surrogate takes
// the unit after it as its pair whatever it is, one left alone comes back as
// U+FFFD, and so do U+FFFE and U+FFFF; a U+FEFF at the start is taken for a byte
// order mark and dropped. Only text free of those is kept as TEXT.
bool keptAsText(const String& text) {
  const std::size_t size = text.size();
  if (size > 0 && text[0] == 0xFEFF) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    if (unit < 0xD800) continue;
    if (unit < 0xDC00 && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      ++i;
    } else if (unit < 0xE000 || unit >= 0xFFFE) {
      return false;
    }
  }
  return true;
}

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
  // Any other text goes as a BLOB of its UTF-16LE bytes, lookups included, so a
  // key finds the row it wrote.
  void bind(int index, const String& text) {
    const int bytes = static_cast<int>(text.size() * 2);
    if (keptAsText(text)) {
      sqlite3_bind_text16(stmt_, index, text.data(), bytes, SQLITE_TRANSIENT);
    } else if constexpr (std::endian::native == std::endian::little) {
      sqlite3_bind_blob(stmt_, index, text.data(), bytes, SQLITE_TRANSIENT);
    } else {
      std::string le;
      le.reserve(text.size() * 2);
      for (const char16_t unit : text) {
        le.push_back(static_cast<char>(unit & 0xFF));
        le.push_back(static_cast<char>(unit >> 8));
      }
      sqlite3_bind_blob(stmt_, index, le.data(), bytes, SQLITE_TRANSIENT);
    }
  }
  int step() { return sqlite3_step(stmt_); }
  // False for a BLOB of an odd length, which this store never writes.
  bool column(int index, String& out) {
    if (sqlite3_column_type(stmt_, index) == SQLITE_BLOB) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, index));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
      if (size % 2 != 0) return false;
      out.resize(size / 2);
      for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      }
      return true;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, index));
    const int bytes = sqlite3_column_bytes16(stmt_, index);
    out = text == nullptr ? String() : String(text, static_cast<std::size_t>(bytes) / 2);
    return true;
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
  fail(what, db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open");
}

void SqliteSettingsStore::fail(const std::string& what, const std::string& reason) {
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
  // Runs sql; with row given, the columns of the first row land in it.
  auto exec = [&](const char* sql, const char* what, std::vector<std::string>* row = nullptr) {
    const auto first = [](void* out, int columns, char** values, char**) {
      auto* found = static_cast<std::vector<std::string>*>(out);
      if (!found->empty()) return 0;
      for (int i = 0; i < columns; ++i) found->emplace_back(values[i] != nullptr ? values[i] : "");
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
  constexpr const char* kForeign = "not a settings store";
  exec("SELECT count(*) FROM sqlite_schema", kUnreadable);

  // Whose file this is, read from the header and the schema alone. Ours carry the
  // application id; the first version wrote none, and its files are known by their
  // version and their one table. A database with nothing in it is what a store
  // killed while creating its file leaves.
  enum class Owner { kReady, kOurs, kNew, kFirstVersion, kForeign };
  const std::string identify =
      "SELECT (SELECT application_id FROM pragma_application_id()),"
      " (SELECT user_version FROM pragma_user_version()),"
      " (SELECT count(*) FROM sqlite_schema),"
      " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'"
      " AND sql = 'CREATE TABLE " +
      std::string(kTable) + "')";
  std::string foreignReason;
  const auto owner = [&] {
    std::vector<std::string> row;
    exec(identify.c_str(), kUnreadable, &row);
    if (row.size() != 4) refuse(kUnreadable, "its header cannot be read");
    const long long id = std::atoll(row[0].c_str());
    const long long version = std::atoll(row[1].c_str());
    const long long objects = std::atoll(row[2].c_str());
    const bool table = row[3] == "1";
    if (id == SqliteSettingsStore::kApplicationId) return table ? Owner::kReady : Owner::kOurs;
    if (id == 0 && version == 0 && objects == 0) return Owner::kNew;
    if (id == 0 && version == kFormatVersion && objects == 1 && table) return Owner::kFirstVersion;
    foreignReason = "another program's database (application id " + row[0] + ", user_version " +
                    row[1] + ", " + row[2] + " schema objects)";
    return Owner::kForeign;
  };
  // Before anything could write to it.
  const Owner found = owner();
  if (found == Owner::kForeign) refuse(kForeign, foreignReason);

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
  std::vector<std::string> checked;
  exec("PRAGMA quick_check(1)", kUnreadable, &checked);
  if (std::string verdict = checked.empty() ? "" : checked[0]; verdict != "ok") {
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
  // A store in use is left as it is; any other is set up in one transaction, after
  // a second look at the file under the write lock (another process may be setting
  // it up too).
  if (found != Owner::kReady) {
    exec("BEGIN IMMEDIATE", "cannot set up the store");
    if (const Owner now = owner(); now == Owner::kForeign) {
      refuse(kForeign, foreignReason);
    } else if (now != Owner::kReady) {
      exec(("CREATE TABLE IF NOT EXISTS " + std::string(kTable)).c_str(),
           "cannot create the settings table");
      exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str(),
           "cannot mark version");
      exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(),
           "cannot mark the store");
    }
    exec("COMMIT", "cannot set up the store");
  }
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
  if (rc == SQLITE_ROW) {
    String value;
    if (!select.column(0, value)) fail("cannot read", kNotText);
    return value;
  }
  if (rc != SQLITE_DONE) fail("cannot read");
  return defaultValue;
}

std::vector<std::pair<String, String>> SqliteSettingsStore::list(const String& application,
                                                                 const String& section) {
  std::lock_guard lock(mutex_);
  sqlite3* db = connection();
  Statement select(db, list_,
                   "SELECT key, value FROM settings WHERE application = ? AND section = ?");
  if (!select.ok()) fail("cannot prepare a listing");
  select.bind(1, application);
  select.bind(2, section);
  std::vector<std::pair<String, String>> rows;
  int rc = 0;
  while ((rc = select.step()) == SQLITE_ROW) {
    auto& [key, value] = rows.emplace_back();
    if (!select.column(0, key) || !select.column(1, value)) fail("cannot list", kNotText);
  }
  if (rc != SQLITE_DONE) fail("cannot list");
  // SQLite orders TEXT before BLOB and either by its bytes; a String orders by units.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

}  // namespace ra_riz
