// The settings store's file format: whose file it is, whether it is whole, and
// the table and marks the first write sets up.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "ra_riz/services/internal/sqlite/store.h"
#include "ra_riz/services/settings_store.h"

namespace ra_riz::sqlite {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kUnreadable = "not a readable settings store";
constexpr const char* kForeign = "not a settings store";
constexpr int kApplicationId = SqliteSettingsStore::kApplicationId;

// The columns of the one table, as SQLite keeps them in the schema.
constexpr std::string_view kTable =
    "settings ("
    " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID";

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

// Whose file this is, read from the header and the schema alone. Ours carry the
// application id; the first version wrote none, and its files are known by their
// version and their one table. A database with nothing in it is what a store
// killed while creating its file leaves. Anything else is refused here, before
// anything could write to it.
Store::Owner Store::identify() {
  static const std::string sql =
      "SELECT (SELECT application_id FROM pragma_application_id()),"
      " (SELECT user_version FROM pragma_user_version()),"
      " (SELECT count(*) FROM sqlite_schema),"
      " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'"
      " AND sql = 'CREATE TABLE " +
      std::string(kTable) + "')";
  std::vector<std::string> row;
  exec(sql.c_str(), kUnreadable, &row);
  if (row.size() != 4) refuse(kUnreadable, "its header cannot be read");
  const long long id = std::atoll(row[0].c_str());
  const long long version = std::atoll(row[1].c_str());
  const long long objects = std::atoll(row[2].c_str());
  const bool table = row[3] == "1";
  const std::string found =
      "application id " + row[0] + ", user_version " + row[1] + ", " + row[2] + " schema objects";
  if (id == kApplicationId) {
    if (version > kFormatVersion) {
      refuse("written by a later version of the store", "its format is " + row[1] +
                                                            ", this version knows format " +
                                                            std::to_string(kFormatVersion));
    }
    if (objects == 0) return Owner::kNew;
    if (version == kFormatVersion && objects == 1 && table) return Owner::kReady;
    refuse("a settings store whose tables another program changed", found);
  }
  if (id == 0 && version == 0 && objects == 0) return Owner::kNew;
  if (id == 0 && version == kFormatVersion && objects == 1 && table) return Owner::kFirstVersion;
  refuse(kForeign, "another program's database (" + found + ")");
}

// Refuses a file that is cut short or damaged, before anything is written to it.
void Store::checkPages() {
  // SQLite reads a last page that was cut short as zeros and takes them for data
  // (and a write would fill the file up again); a store always holds whole pages.
  if (const int page = pageSize(db_); page > 0) {
    struct stat info {};
    if (::stat(file_.c_str(), &info) == 0 && info.st_size % page != 0) {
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
}

// A store not written to yet has no table: it reads as empty until another
// process (or the first save) makes one.
bool Store::hasTable() {
  if (!tableReady_) tableReady_ = identify() != Owner::kNew;
  return tableReady_;
}

// Everything that writes to the file before the first value does, left until a
// value is saved so that a store that cannot be written can still be read.
void Store::prepareForWrites() {
  if (writesReady_) return;
  if (readOnly_) refuse("the store is read-only", readOnlyReason_);
  exec("PRAGMA journal_mode=WAL", "cannot switch to WAL");
  // Looked at again under the write lock: another process may be setting it up too.
  exec("BEGIN IMMEDIATE", "cannot set up the store");
  switch (identify()) {
    case Owner::kReady:
      break;
    case Owner::kFirstVersion:
      exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(),
           "cannot mark the store");
      break;
    case Owner::kNew:
      // The format mark is written only here, with the table it describes.
      exec(("CREATE TABLE " + std::string(kTable)).c_str(), "cannot create the settings table");
      exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str(),
           "cannot mark the version");
      exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(),
           "cannot mark the store");
      break;
  }
  exec("COMMIT", "cannot set up the store");
  tableReady_ = true;
  writesReady_ = true;
  wal_ = true;
  holdFiles();
}

}  // namespace ra_riz::sqlite
