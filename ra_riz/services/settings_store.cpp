#include "ra_riz/services/settings_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/internal/sqlite/description_lock.h"
#include "ra_riz/services/internal/sqlite/faults.h"
#include "ra_riz/services/internal/sqlite/file_stamp.h"
#include "ra_riz/services/internal/sqlite/private_files.h"
#include "ra_riz/services/internal/sqlite/read_cache.h"
#include "ra_riz/services/internal/sqlite/text_binding.h"

namespace ra_riz {

using sqlite::DescriptionLock;
using sqlite::isBusy;
using sqlite::sameFiles;
using sqlite::Stamp;
using sqlite::stampAt;
using sqlite::Statement;

namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kNotText = "a stored text is a BLOB of an odd length";
constexpr const char* kUnreadable = "not a readable settings store";
constexpr const char* kForeign = "not a settings store";

// The columns of the one table, as SQLite keeps them in the schema.
constexpr std::string_view kTable =
    "settings ("
    " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID";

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

// What the connection was opened on, to be checked against what the path names.
struct SqliteSettingsStore::OpenFiles {
  std::optional<Stamp> file;      ///< the database file
  std::optional<Stamp> wal, shm;  ///< the journals, in WAL mode, as SQLite opened them
  DescriptionLock lock;           ///< in WAL mode
  bool immutable = false;         ///< opened as a file no one writes: looked at on every call
};

// kReady: marked, the table as this version makes it. kNew: nothing in it yet.
// kFirstVersion: the first format, to be marked at the first write.
enum class SqliteSettingsStore::Owner { kReady, kNew, kFirstVersion };

namespace {

// The live stores, for a fork to wait on. Never destroyed: stores destroyed at exit
// still leave it.
std::mutex& liveMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<SqliteSettingsStore*>& liveStores() {
  static auto* stores = new std::vector<SqliteSettingsStore*>;
  return *stores;
}

}  // namespace

// A child of a fork gets the parent's connections as they were, with no other
// thread: one caught inside a call would leave its store locked for good, and
// SQLite's own state half changed. A fork therefore waits until no call is under
// way, and the child's stores then let their parent's connections go untouched.
void SqliteSettingsStore::holdAllForFork() {
  liveMutex().lock();
  for (SqliteSettingsStore* store : liveStores()) store->mutex_.lock();
}

void SqliteSettingsStore::releaseAllAfterFork(bool child) {
  for (SqliteSettingsStore* store : liveStores()) {
    if (child) store->forked_ = true;
    store->mutex_.unlock();
  }
  liveMutex().unlock();
}

SqliteSettingsStore::SqliteSettingsStore(const std::string& path,
                                         std::chrono::milliseconds busyWait)
    : cache_(std::make_unique<sqlite::ReadCache>(kCacheBytes)),
      files_(std::make_unique<OpenFiles>()),
      path_(sqlite::absolutePath(path)),
      busyWait_(busyWait) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    ::pthread_atfork(
        &SqliteSettingsStore::holdAllForFork,
        [] { SqliteSettingsStore::releaseAllAfterFork(false); },
        [] { SqliteSettingsStore::releaseAllAfterFork(true); });
  });
  std::lock_guard live(liveMutex());
  liveStores().push_back(this);
}

SqliteSettingsStore::~SqliteSettingsStore() {
  {
    std::lock_guard lock(mutex_);
    disconnect(forked_ ? Close::kForked : Close::kNormally);
  }
  std::lock_guard live(liveMutex());
  std::erase(liveStores(), this);
}

void SqliteSettingsStore::disconnect(Close how) {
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
    std::lock_guard closing(sqlite::closeMutex());
    if (how != Close::kForked) files_->lock.unlock();
    sqlite3_close_v2(db_);
    files_->lock.close();
  }
  db_ = nullptr;
  tableReady_ = false;
  writesReady_ = false;
  wal_ = false;
  cache_->stop();
  files_->wal.reset();
  files_->shm.reset();
  files_->immutable = false;
}

// Once the connection is in WAL mode with its journals open: the lock that keeps
// them where they are, and which files they are.
void SqliteSettingsStore::holdFiles() {
  if (files_->lock.held() || files_->immutable) return;
  // Should the path name another file by now than SQLite opened, the next look at
  // it notices: the file checked is the one openFile() found.
  for (int tries = 0;; ++tries) {
    const auto taken = files_->lock.take(file_);
    if (taken != DescriptionLock::Taken::kBusy) break;  // held, or the store goes on without
    if (!pause(tries)) refuse("cannot open", SQLITE_BUSY);
  }
  files_->wal = stampAt(file_ + "-wal");
  files_->shm = stampAt(file_ + "-shm");
}

// These are system calls: made where a call goes to SQLite anyway, never for a
// value served from memory.
SqliteSettingsStore::Moved SqliteSettingsStore::moved() {
  const std::optional<Stamp> now = stampAt(file_);
  if (files_->immutable) {
    // Written since by someone who could, or in WAL mode with a journal now.
    const bool same = now && files_->file && now->sameContent(*files_->file) &&
                      !stampAt(file_ + "-wal").has_value();
    return same ? Moved::kNothing : Moved::kFile;
  }
  if (wal_ && (!sameFiles(stampAt(file_ + "-wal"), files_->wal) ||
               !sameFiles(stampAt(file_ + "-shm"), files_->shm))) {
    return Moved::kJournals;
  }
  return sameFiles(now, files_->file) ? Moved::kNothing : Moved::kFile;
}

// Lets the connection go when the path names other files than it has open; the
// next call opens what it names. SQLite never checkpoints a file that moved when
// it closes, nor deletes its journals: left at the path, they would be read as the
// journals of the file that is there now. So the journals go here, once as much of
// them as no reader needs is in the old file. Other processes that still have the
// old file open keep their descriptors of them.
void SqliteSettingsStore::letGo(Moved what) {
  if (what != Moved::kFile || !wal_) {
    disconnect(what == Moved::kJournals ? Close::kLeavingFiles : Close::kNormally);
    return;
  }
  sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
  const std::optional<Stamp> wal = files_->wal;
  const std::optional<Stamp> shm = files_->shm;
  disconnect(Close::kLeavingFiles);
  if (wal && sameFiles(stampAt(file_ + "-wal"), wal)) ::unlink((file_ + "-wal").c_str());
  if (shm && sameFiles(stampAt(file_ + "-shm"), shm)) ::unlink((file_ + "-shm").c_str());
}

bool SqliteSettingsStore::checkFiles(Access access) {
  if (db_ == nullptr) return false;
  if (const Moved what = moved(); what != Moved::kNothing) {
    letGo(what);
    connection(access);
  }
  return db_ != nullptr;
}

// Another process switched a store this connection opened in rollback mode to WAL:
// from now on it is held and watched as one opened in WAL mode.
void SqliteSettingsStore::noticeWal() {
  if (wal_ || files_->immutable || !tableReady_) return;
  std::vector<std::string> mode;
  exec("PRAGMA journal_mode", kUnreadable, &mode);
  if (mode.empty() || mode[0] != "wal") return;
  wal_ = true;
  holdFiles();
}

// Called once a read has run in WAL mode; the cache takes it from there.
void SqliteSettingsStore::watchChanges() {
  if (!wal_ || files_->immutable) return;
  std::vector<std::string> journal;
  std::vector<std::string> locking;
  exec("PRAGMA journal_mode", kUnreadable, &journal);
  exec("PRAGMA locking_mode", kUnreadable, &locking);
  cache_->watch(db_, journal.empty() ? std::string() : journal[0],
                locking.empty() ? std::string() : locking[0]);
}

std::string SqliteSettingsStore::defaultPath() {
  if (const char* p = std::getenv("RA_RIZ_SETTINGS"); p != nullptr && *p != '\0') return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x == '/') {
    return std::string(x) + "/ra_riz/settings.sqlite3";
  }
  // A relative HOME would put the store under whatever the working folder is.
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/') {
    home = h;
  } else {
    home = sqlite::passwordHome();
  }
  if (home.empty() || home[0] != '/') {
    throw Error(err::kPathNotFound, u"SettingsStore",
                fromUtf8("Settings store: no home folder: HOME is unset or relative, and user " +
                         std::to_string(::geteuid()) +
                         " has none in the password database; set HOME, XDG_CONFIG_HOME or "
                         "RA_RIZ_SETTINGS"));
  }
  return home + "/.config/ra_riz/settings.sqlite3";
}

void SqliteSettingsStore::fail(const std::string& what, const std::string& reason) const {
  sqlite::fail(path_, what, reason);
}

std::pair<std::string, std::string> SqliteSettingsStore::explain(const std::string& what,
                                                                 int rc) const {
  return sqlite::explain(db_, what, rc, busyWait_, readOnlyReason_);
}

void SqliteSettingsStore::fail(const std::string& what, int rc) const {
  const auto [text, reason] = explain(what, rc);
  fail(text, reason);
}

void SqliteSettingsStore::refuse(const std::string& what, const std::string& reason) {
  disconnect();
  fail(what, reason);
}

void SqliteSettingsStore::refuse(const std::string& what, int rc) {
  const auto [text, reason] = explain(what, rc);
  refuse(text, reason);
}

bool SqliteSettingsStore::pause(int tries) { return sqlite::pauseUntil(deadline_, tries); }

int SqliteSettingsStore::onBusy(void* self, int tries) {
  return static_cast<SqliteSettingsStore*>(self)->pause(tries) ? 1 : 0;
}

// Runs sql; with row given, the columns of the first row land in it.
void SqliteSettingsStore::exec(const char* sql, const char* what, std::vector<std::string>* row) {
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

// Whose file this is, read from the header and the schema alone. Ours carry the
// application id; the first version wrote none, and its files are known by their
// version and their one table. A database with nothing in it is what a store
// killed while creating its file leaves. Anything else is refused here, before
// anything could write to it.
SqliteSettingsStore::Owner SqliteSettingsStore::identify() {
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

// Checks that the store's folder is the user's alone; its real path, and file_.
std::string SqliteSettingsStore::checkFolder() {
  // The folder is taken as it really is once, so that every later look at the file
  // and its journals names the same ones.
  std::string realFolder = sqlite::realFolderOf(path_);
  file_ = (realFolder == "/" ? "" : realFolder) + "/" + sqlite::nameOf(path_);
  sqlite::checkOwnFolder(path_, realFolder);
  return realFolder;
}

// Makes the folders, checks the folder and the file, and creates the file
// user-only when there is none.
void SqliteSettingsStore::openFile() {
  if (path_.empty()) fail("cannot open", "the path is empty");
  if (path_[0] != '/') fail("cannot open", "the path is relative, and the working folder unknown");
  if (!sqlite::makeFolders(path_)) {
    sqlite::fail(path_, "cannot create its folder", std::strerror(errno), err::kPathNotFound);
  }
  const std::string folder = sqlite::folderOf(path_);
  const std::string realFolder = checkFolder();
  files_->file = Stamp(sqlite::ownFile(path_, file_));
  readOnly_ = false;
  readOnlyReason_.clear();
  if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno != EACCES && errno != EPERM && errno != EROFS)
      fail("cannot open", std::strerror(errno));
    readOnly_ = true;
    readOnlyReason_ = std::string("the file cannot be written (") + std::strerror(errno) + ")";
    return;
  }
  // Where the journals are missing and the folder cannot be written, SQLite cannot
  // make them, not even to read.
  const bool journals = stampAt(file_ + "-wal") && stampAt(file_ + "-shm");
  if (!journals && ::faccessat(AT_FDCWD, realFolder.c_str(), W_OK, AT_EACCESS) != 0) {
    readOnly_ = true;
    readOnlyReason_ = "its folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    return;
  }
  // This user can write the file: journals left unwritable by a reader are made
  // writable again.
  sqlite::repairJournalModes(file_);
}

// No file at the path, nor perhaps its folder: nothing to read. A folder that is
// there is still checked, so that a reader hears of one others could write;
// anything else that keeps lstat from answering (a file where a folder should
// be) is left to opening, which says what it is.
bool SqliteSettingsStore::absent() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0 || errno != ENOENT) return false;
  const std::string folder = sqlite::folderOf(path_);
  if (::stat(folder.c_str(), &info) != 0) return errno == ENOENT;
  checkFolder();
  return true;
}

sqlite3* SqliteSettingsStore::connection(Access access) {
  if (forked_) {
    forked_ = false;
    disconnect(Close::kForked);
  }
  // Reading a store no one has written yet makes neither the folder nor the file:
  // it reads as empty, and the first save creates it.
  if (db_ == nullptr && !(access == Access::kRead && absent())) openConnection();
  return db_;
}

void SqliteSettingsStore::openConnection() {
  openFile();
  // The file exists now: SQLite never creates it, and never through a link. The
  // name is an absolute path, which SQLite never reads as a URI.
  const auto open = [this](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db,
                                   flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX, nullptr);
    db_ = db;
    if (rc != SQLITE_OK) refuse("cannot open", rc);
    sqlite3_busy_handler(db_, &SqliteSettingsStore::onBusy, this);
    sqlite::ReadCache::guard(db_);
  };
  // A read-only connection would make the -wal and -shm files it reads a WAL store
  // through, with the file's mode (and a folder it cannot write would not let it).
  // With no -wal file the database file holds every value, and this process cannot
  // write it: it is read as it stands, and looked at again on every call, since
  // someone else may.
  const auto openImmutable = [&] {
    open("file:" + uriPath(file_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    files_->immutable = true;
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
  exec("PRAGMA synchronous=NORMAL", "cannot set synchronous");
  tableReady_ = found != Owner::kNew;
  std::vector<std::string> mode;
  exec("PRAGMA journal_mode", kUnreadable, &mode);
  wal_ = !files_->immutable && !mode.empty() && mode[0] == "wal";
  writesReady_ = found == Owner::kReady && wal_;
  if (wal_) holdFiles();
}

// A store not written to yet has no table: it reads as empty until another
// process (or the first save) makes one.
bool SqliteSettingsStore::hasTable() {
  if (!tableReady_) tableReady_ = identify() != Owner::kNew;
  return tableReady_;
}

// Everything that writes to the file before the first value does, left until a
// value is saved so that a store that cannot be written can still be read.
void SqliteSettingsStore::prepareForWrites() {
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

void SqliteSettingsStore::save(const String& application, const String& section, const String& key,
                               const String& value) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  // A store found read-only may have been made writable since: it is looked at
  // afresh.
  const bool wasOpen = db_ != nullptr && !forked_;
  connection();
  if (wasOpen && readOnly_) {
    disconnect();
    connection();
  }
  // The files are looked at after the commit only: a change found then sends the
  // value again to what the path names, whenever the change happened.
  for (int attempt = 0;; ++attempt) {
    prepareForWrites();
    {
      Statement upsert(
          db_, upsert_,
          "INSERT INTO settings (application, section, key, value) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (application, section, key) DO UPDATE SET value = excluded.value");
      if (!upsert.ok()) fail("cannot prepare a write", upsert.rc());
      upsert.bind(1, application);
      upsert.bind(2, section);
      upsert.bind(3, key);
      upsert.bind(4, value);
      // A single statement is its own transaction, committed when it is done.
      int rc = SQLITE_OK;
      for (int tries = 0; isBusy(rc = upsert.step()) && pause(tries); ++tries) upsert.reset();
      if (rc != SQLITE_DONE) fail("cannot write", rc);
    }
    // Committed into the files the connection has open. Should the path name others
    // now, no one will read these again: the value goes into what it names.
    const Moved what = moved();
    if (what == Moved::kNothing) return;
    letGo(what);
    if (attempt > 0) {
      fail("cannot write", "the file was moved or deleted while the value was being saved");
    }
    connection();
  }
}

String SqliteSettingsStore::read(const String& application, const String& section,
                                 const String& key, const String& defaultValue) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  if (connection(Access::kRead) == nullptr) return defaultValue;
  // The header is read before the file: a value read now is at least that new.
  if (tableReady_ && cache_->current()) {
    if (const auto* kept = cache_->find(application, section, key)) {
      return *kept ? **kept : defaultValue;
    }
  }
  if (!checkFiles(Access::kRead) || !hasTable()) return defaultValue;
  cache_->current();
  std::optional<String> found;
  {
    Statement select(
        db_, select_,
        "SELECT value FROM settings WHERE application = ? AND section = ? AND key = ?");
    if (!select.ok()) fail("cannot prepare a read", select.rc());
    select.bind(1, application);
    select.bind(2, section);
    select.bind(3, key);
    int rc = SQLITE_OK;
    for (int tries = 0; isBusy(rc = select.step()) && pause(tries); ++tries) select.reset();
    if (rc == SQLITE_ROW) {
      if (!select.column(0, found.emplace())) fail("cannot read", kNotText);
    } else if (rc != SQLITE_DONE) {
      fail("cannot read", rc);
    }
  }
  noticeWal();
  if (!cache_->watching() && wal_) {
    watchChanges();
  } else if (cache_->tagged()) {
    cache_->put(application, section, key, found);
  }
  return found ? *std::move(found) : defaultValue;
}

std::vector<std::pair<String, String>> SqliteSettingsStore::list(const String& application,
                                                                 const String& section) {
  std::lock_guard lock(mutex_);
  deadline_ = std::chrono::steady_clock::now() + busyWait_;
  if (connection(Access::kRead) == nullptr) return {};
  if (!checkFiles(Access::kRead) || !hasTable()) return {};
  Statement select(db_, list_,
                   "SELECT key, value FROM settings WHERE application = ? AND section = ?");
  if (!select.ok()) fail("cannot prepare a listing", select.rc());
  select.bind(1, application);
  select.bind(2, section);
  std::vector<std::pair<String, String>> rows;
  int rc = SQLITE_OK;
  for (int tries = 0;; ++tries) {
    rows.clear();
    while ((rc = select.step()) == SQLITE_ROW) {
      auto& [key, value] = rows.emplace_back();
      if (!select.column(0, key) || !select.column(1, value)) fail("cannot list", kNotText);
    }
    if (!isBusy(rc) || !pause(tries)) break;
    select.reset();
  }
  if (rc != SQLITE_DONE) fail("cannot list", rc);
  // SQLite orders TEXT before BLOB and either by its bytes; a String orders by units.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

}  // namespace ra_riz
