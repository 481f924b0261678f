// The settings store's connection: opened on first use, let go and opened afresh,
// and how a statement run on it waits and fails.
#include <sqlite3.h>

#include <cctype>
#include <cstdio>

#include "ra_riz/services/internal/sqlite/faults.h"
#include "ra_riz/services/internal/sqlite/store.h"
#include "ra_riz/services/settings_store.h"

namespace ra_riz::sqlite {
namespace {

constexpr const char* kUnreadable = "not a readable settings store";

// A path as the path of a file: URI, every byte outside the unreserved ones escaped.
std::string uriPath(const std::string& path) {
  std::string uri;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

}  // namespace

Store::Store(std::string path, std::chrono::milliseconds busyWait)
    : cache_(SqliteSettingsStore::kCacheBytes), path_(std::move(path)), busyWait_(busyWait) {}

Store::~Store() {
  std::lock_guard lock(mutex_);
  disconnect(fork_.forked() ? Close::kForked : Close::kNormally);
}

sqlite3* Store::connect(Access access) {
  if (fork_.forked()) {
    fork_.clear();
    disconnect(Close::kForked);
  }
  // Reading a store no one has written yet makes neither the folder nor the file:
  // it reads as empty, and the first save creates it.
  if (db_ == nullptr && !(access == Access::kRead && absent())) openConnection();
  return db_;
}

void Store::openConnection() {
  openFile();
  // The file exists now: SQLite never creates it, and never through a link. The
  // name is an absolute path, which SQLite never reads as a URI.
  const auto open = [this](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db,
                                   flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX, nullptr);
    db_ = db;
    if (rc != SQLITE_OK) refuse("cannot open", rc);
    sqlite3_busy_handler(db_, &Store::onBusy, this);
    ReadCache::guard(db_);
  };
  // A read-only connection would make the -wal and -shm files it reads a WAL store
  // through, with the file's mode (and a folder it cannot write would not let it).
  // With no -wal file the database file holds every value, and this process cannot
  // write it: it is read as it stands, and looked at again on every call, since
  // someone else may.
  const auto openImmutable = [&] {
    open("file:" + uriPath(file_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    files_.immutable = true;
  };
  if (readOnly_ && !stampAt(file_ + "-wal")) {
    openImmutable();
  } else {
    open(file_, readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1) {
      readOnly_ = true;
      readOnlyReason_ = "the file cannot be written";
      if (!stampAt(file_ + "-wal")) {
        disconnect();
        openImmutable();
      }
    }
  }
  // The first statement reads the file: one that is not a database fails here,
  // before anything could be written to it. Closing drops the journal files this
  // connection opened (it has written nothing).
  exec("SELECT count(*) FROM sqlite_schema", kUnreadable);
  const Owner found = identify();
  checkPages();
  exec("PRAGMA synchronous=NORMAL", "cannot set synchronous");
  tableReady_ = found != Owner::kNew;
  std::vector<std::string> mode;
  exec("PRAGMA journal_mode", kUnreadable, &mode);
  wal_ = !files_.immutable && !mode.empty() && mode[0] == "wal";
  writesReady_ = found == Owner::kReady && wal_;
  if (wal_) holdFiles();
}

void Store::disconnect(Close how) {
  // Statements belong to their connection; the next one prepares its own.
  for (sqlite3_stmt** stmt : {&upsert_, &select_, &list_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  // Without the checkpoint at closing, SQLite neither reads the shared memory (a
  // parent's may be cut short since: SIGBUS) nor deletes the journals by name
  // (which may be another database's now).
  if (db_ != nullptr && how != Close::kNormally) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  {
    std::lock_guard closing(closeMutex());
    if (how != Close::kForked) files_.lock.unlock();
    sqlite3_close_v2(db_);
    files_.lock.close();
  }
  db_ = nullptr;
  tableReady_ = false;
  writesReady_ = false;
  wal_ = false;
  cache_.stop();
  files_.wal.reset();
  files_.shm.reset();
  files_.immutable = false;
}

// Another process switched a store this connection opened in rollback mode to WAL:
// from now on it is held and watched as one opened in WAL mode.
void Store::noticeWal() {
  if (wal_ || files_.immutable || !tableReady_) return;
  std::vector<std::string> mode;
  exec("PRAGMA journal_mode", kUnreadable, &mode);
  if (mode.empty() || mode[0] != "wal") return;
  wal_ = true;
  holdFiles();
}

// Called once a read has run in WAL mode; the cache takes it from there.
void Store::watchChanges() {
  if (!wal_ || files_.immutable) return;
  std::vector<std::string> journal;
  std::vector<std::string> locking;
  exec("PRAGMA journal_mode", kUnreadable, &journal);
  exec("PRAGMA locking_mode", kUnreadable, &locking);
  cache_.watch(db_, journal.empty() ? std::string() : journal[0],
               locking.empty() ? std::string() : locking[0]);
}

// Runs sql; with row given, the columns of the first row land in it.
void Store::exec(const char* sql, const char* what, std::vector<std::string>* row) {
  const auto first = [](void* out, int columns, char** values, char**) {
    auto* found = static_cast<std::vector<std::string>*>(out);
    if (!found->empty()) return 0;
    for (int i = 0; i < columns; ++i) found->emplace_back(values[i] != nullptr ? values[i] : "");
    return 0;
  };
  // Some answers come at once, without the busy handler (switching a new file to
  // WAL while another process opens it too): they wait out the same deadline.
  int rc = SQLITE_OK;
  for (int tries = 0;; ++tries) {
    if (row != nullptr) row->clear();
    rc = sqlite3_exec(db_, sql, row != nullptr ? +first : nullptr, row, nullptr);
    if (!isBusy(rc) || !pause(tries)) break;
  }
  if (rc != SQLITE_OK) refuse(what, rc);
}

bool Store::pause(int tries) { return pauseUntil(deadline_, tries); }

int Store::onBusy(void* self, int tries) { return static_cast<Store*>(self)->pause(tries) ? 1 : 0; }

void Store::fail(const std::string& what, const std::string& reason) const {
  sqlite::fail(path_, what, reason);
}

void Store::fail(const std::string& what, int rc) const {
  const auto [text, reason] = explain(db_, what, rc, busyWait_, readOnlyReason_);
  fail(text, reason);
}

void Store::refuse(const std::string& what, const std::string& reason) {
  disconnect();
  fail(what, reason);
}

void Store::refuse(const std::string& what, int rc) {
  const auto [text, reason] = explain(db_, what, rc, busyWait_, readOnlyReason_);
  refuse(text, reason);
}

}  // namespace ra_riz::sqlite
