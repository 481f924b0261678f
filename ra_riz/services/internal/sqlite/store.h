/// @file
/// The settings store behind SqliteSettingsStore: its state, and its members by
/// concern, each group in the source named beside it.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ra_riz/model/types.h"
#include "ra_riz/services/internal/sqlite/description_lock.h"
#include "ra_riz/services/internal/sqlite/file_stamp.h"
#include "ra_riz/services/internal/sqlite/fork_guard.h"
#include "ra_riz/services/internal/sqlite/read_cache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ra_riz::sqlite {

/// One store's connection to its file and what it knows of it; the behaviour is
/// SqliteSettingsStore's, documented there. Safe to share between threads: every
/// call runs under mutex_.
class Store {
 public:
  /// path is absolute already (or refused at opening); nothing is opened yet.
  Store(std::string path, std::chrono::milliseconds busyWait);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& path() const { return path_; }

  // The operations (store_operations.cpp).
  void save(const String& application, const String& section, const String& key,
            const String& value);
  String read(const String& application, const String& section, const String& key,
              const String& defaultValue);
  std::vector<std::pair<String, String>> list(const String& application, const String& section);

 private:
  /// kRead finds no connection where there is no file, and makes none.
  enum class Access { kWrite, kRead };
  /// How a connection is let go: kNormally lets SQLite checkpoint and remove the
  /// journals when it is the last one; kLeavingFiles touches nothing by name (the
  /// path names other files now); kForked is a parent's connection in a child.
  enum class Close { kNormally, kLeavingFiles, kForked };
  /// What the path names now, against what the connection has open: kFile, another
  /// file (or none) beside the connection's own journals; kJournals, other journals.
  enum class Moved { kNothing, kFile, kJournals };
  /// kReady: marked, the table as this version makes it. kNew: nothing in it yet.
  /// kFirstVersion: the first format, to be marked at the first write.
  enum class Owner { kReady, kNew, kFirstVersion };

  /// What the connection was opened on, to be checked against what the path names.
  struct OpenFiles {
    std::optional<Stamp> file;      ///< the database file
    std::optional<Stamp> wal, shm;  ///< the journals, in WAL mode, as SQLite opened them
    DescriptionLock lock;           ///< in WAL mode
    bool immutable = false;         ///< opened as a file no one writes: looked at on every call
  };

  // Everything below runs under mutex_.

  // The connection's lifecycle (store_connection.cpp).
  /// The connection, opened when there is none; inline, as every call asks first.
  sqlite3* connection(Access access = Access::kWrite) {
    return db_ != nullptr && !fork_.forked() ? db_ : connect(access);
  }
  sqlite3* connect(Access access);
  void openConnection();
  void disconnect(Close how = Close::kNormally);
  void noticeWal();
  void watchChanges();
  void exec(const char* sql, const char* what, std::vector<std::string>* row = nullptr);
  bool pause(int tries);
  static int onBusy(void* self, int tries);
  [[noreturn]] void fail(const std::string& what, const std::string& reason) const;
  [[noreturn]] void fail(const std::string& what, int rc) const;
  /// These close the connection first: it is opened afresh by the next call.
  [[noreturn]] void refuse(const std::string& what, const std::string& reason);
  [[noreturn]] void refuse(const std::string& what, int rc);

  // Which file the store has open, against what the path names (store_files.cpp).
  bool absent();
  std::string checkFolder();
  void openFile();
  void holdFiles();
  Moved moved();
  void letGo(Moved what);
  bool checkFiles(Access access = Access::kWrite);

  // The file's format, checked and set up (store_format.cpp).
  Owner identify();
  void checkPages();
  bool hasTable();
  void prepareForWrites();

  ReadCache cache_;
  OpenFiles files_;

  std::mutex mutex_;
  std::string path_;
  std::string file_;  ///< what SQLite opens: path_ through its folder's real path
  std::chrono::milliseconds busyWait_;
  std::chrono::steady_clock::time_point deadline_;  ///< of the call under way
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  std::string readOnlyReason_;
  bool tableReady_ = false;         ///< the settings table can be read
  bool writesReady_ = false;        ///< marked, in WAL, ready for writes
  bool wal_ = false;                ///< the file is in WAL mode
  sqlite3_stmt* upsert_ = nullptr;  ///< kept prepared for the connection's life
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  ForkGuard fork_{mutex_};  ///< last: a fork may wait on a store only once it is whole
};

}  // namespace ra_riz::sqlite
