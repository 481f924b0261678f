// The per-user settings store: text values under (application, section, key).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ra_riz/platform/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ra_riz {

// Application, section, key and value are kept exactly, unit for unit.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void save(const String& application, const String& section, const String& key,
                    const String& value) = 0;
  // The stored text, or defaultValue when there is none.
  virtual String read(const String& application, const String& section, const String& key,
                      const String& defaultValue) = 0;
  // Every key of a section with its value, ordered by key.
  virtual std::vector<std::pair<String, String>> list(const String& application,
                                                      const String& section) = 0;
};

// One SQLite database per user: $RA_RIZ_SETTINGS, else
// $XDG_CONFIG_HOME/ra_riz/settings.sqlite3, else ~/.config/ra_riz/settings.sqlite3.
// The folder is created user-only (0700). WAL journal and a busy timeout let several
// processes of the user write at once; each write is one transaction; values travel
// only through prepared statements.
//
// Every String comes back unit for unit, NULs and lone surrogates included. Text
// that SQLite's UTF-8 keeps unchanged (no lone surrogate, no U+FFFE or U+FFFF, no
// U+FEFF first) is a TEXT column as it always was; any other is a BLOB of its
// UTF-16LE bytes, and a lookup encodes its address the same way, so a key always
// finds what it wrote. `list` orders by key code unit by code unit, as Strings
// compare, whichever way each key is kept.
//
// The store's own files carry kApplicationId in SQLite's application id. A file is
// taken only when it is marked so, is empty (or a database with nothing in it,
// which becomes a new store), or is a store of the first format (user_version 1
// and only the settings table, exactly as that version made it), which is marked
// when it is opened. Any other database, and a file that is not a readable store
// (every page is checked when it is opened), is never reset or written: every call
// then raises error 75 naming the file and the reason, and no journal is left.
// Opened on first use; safe to share between threads.
class SqliteSettingsStore : public SettingsStore {
 public:
  explicit SqliteSettingsStore(std::string path = defaultPath());
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  // "RAZS" (RA_Riz settings), in the database header.
  static constexpr int kApplicationId = 0x52415A53;

  static std::string defaultPath();
  const std::string& path() const { return path_; }

  void save(const String& application, const String& section, const String& key,
            const String& value) override;
  String read(const String& application, const String& section, const String& key,
              const String& defaultValue) override;
  std::vector<std::pair<String, String>> list(const String& application,
                                              const String& section) override;

 private:
  sqlite3* connection();  // under mutex_
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] void fail(const std::string& what, const std::string& reason);

  std::mutex mutex_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;  // kept prepared for the connection's life
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
};

}  // namespace ra_riz
