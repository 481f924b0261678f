#include "ra_riz/services/settings_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"

namespace ra_riz {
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

// Creates the folders of a path that are missing, user-only; existing ones are
// left as they are.
bool makeFolders(const std::string& file) {
  for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string folder = file.substr(0, at);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string nameOf(const std::string& file) { return file.substr(file.rfind('/') + 1); }

// A relative path would follow the working folder, and SQLite reads a name that
// starts with "file:" as a URI; an absolute one does neither.
std::string absolute(const std::string& path) {
  if (path.empty() || path.starts_with('/')) return path;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return path;  // refused at opening
    buffer.resize(buffer.size() * 2);
  }
  const std::string folder = buffer.data();
  return (folder == "/" ? "" : folder) + "/" + path;
}

// Which file a path names, and as what it was last changed.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  explicit Stamp(const struct stat& info)
      : device(info.st_dev),
        inode(info.st_ino),
        size(info.st_size),
        modified(info.st_mtim),
        changed(info.st_ctim) {}
  bool sameFile(const Stamp& other) const { return device == other.device && inode == other.inode; }
  bool sameContent(const Stamp& other) const {
    const auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return sameFile(other) && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
  }
};

std::optional<Stamp> stampAt(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return Stamp(info);
}

bool sameFiles(const std::optional<Stamp>& a, const std::optional<Stamp>& b) {
  return a.has_value() == b.has_value() && (!a || a->sameFile(*b));
}

// SQLite's readers of a database file hold a read lock on these bytes, and a
// connection that closes checkpoints the journal and deletes it, with the shared
// memory, only when it can lock them for writing: when no one else has the file.
constexpr off_t kSharedFirst = 0x40000000 + 2;
constexpr off_t kSharedSize = 510;

// The same read lock, held as an open-file-description lock on a descriptor of the
// store's own. SQLite's locks are POSIX locks, which belong to the process, and
// closing any descriptor of the file drops them all: a host that copies the store
// or opens and closes it through clsFile would let another process's close delete
// the journal this connection still writes to. A description lock goes only with
// its description; it conflicts with POSIX locks, SQLite's in this process too, so
// it is taken in WAL mode only, where SQLite locks the file for writing only to
// close (and the lock is let go first).
class DescriptionLock {
 public:
  DescriptionLock() = default;
  DescriptionLock(const DescriptionLock&) = delete;
  DescriptionLock& operator=(const DescriptionLock&) = delete;
  ~DescriptionLock() { close(); }

  // kBusy: another process holds the file for writing (it is closing it).
  // kUnavailable: no descriptor, or a file system without such locks.
  enum class Taken { kHeld, kBusy, kUnavailable };
  Taken take(const std::string& file) {
    close();
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) return Taken::kUnavailable;
    if (set(F_RDLCK)) return Taken::kHeld;
    const int error = errno;
    close();
    return error == EAGAIN || error == EACCES ? Taken::kBusy : Taken::kUnavailable;
  }
  bool held() const { return fd_ >= 0; }
  // Lets the lock go; a child of a fork may share the description, and must not
  // keep it. The descriptor stays open until close().
  void unlock() {
    if (fd_ >= 0) set(F_UNLCK);
  }
  // In a child of a fork, without unlock(): the description is the parent's too.
  // Closing the descriptor drops the process's POSIX locks on the file: callers
  // hold closeMutex() and have let SQLite's connection go first.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  bool set(short type) const {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kSharedFirst;
    lock.l_len = kSharedSize;
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }

  int fd_ = -1;
};

// Closing a descriptor of a file drops the process's POSIX locks on it, those of
// other connections to it included: no store closes one while another store of the
// process is closing its connection (and so may hold SQLite's exclusive lock).
std::mutex& closeMutex() {
  static auto* mutex = new std::mutex;  // outlives the stores destroyed at exit
  return *mutex;
}

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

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

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

// The home folder of the effective user in the password database; empty if none.
std::string passwordHome() {
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr || found->pw_dir == nullptr) return {};
    return found->pw_dir;
  }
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
    // A statement that failed to prepare is null, which clear_bindings does not take.
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int rc() const { return rc_ != SQLITE_OK ? rc_ : SQLITE_ERROR; }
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
  void reset() { sqlite3_reset(stmt_); }  // keeps the bindings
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

// The connection's authorizer. The WAL index the cache watches stays mapped only
// while the connection is in WAL mode and not in exclusive locking mode: no
// statement run on it may change either.
int keepWalMode(void*, int action, const char* name, const char* value, const char*, const char*) {
  if (action != SQLITE_PRAGMA || name == nullptr || value == nullptr) return SQLITE_OK;
  if (sqlite3_stricmp(name, "journal_mode") == 0 && sqlite3_stricmp(value, "wal") != 0) {
    return SQLITE_DENY;
  }
  return sqlite3_stricmp(name, "locking_mode") == 0 ? SQLITE_DENY : SQLITE_OK;
}

// The header of the WAL index, as SQLite keeps it at the start of the journal's
// shared memory: two copies of 48 bytes. A writer fills the second, then the
// first; a reader that finds both the same has one whole header, the check SQLite
// itself makes. Word 0 is the index format, byte 12 says it is set up.
using WalHeader = std::array<std::uint32_t, 12>;
constexpr std::uint32_t kWalIndexFormat = 3007000;

bool readWalHeader(volatile void* region, WalHeader& first) {
  auto* words = static_cast<std::uint32_t*>(const_cast<void*>(region));
  WalHeader second;
  for (std::size_t i = 0; i < first.size(); ++i)
    first[i] = __atomic_load_n(words + i, __ATOMIC_RELAXED);
  std::atomic_thread_fence(std::memory_order_acquire);
  for (std::size_t i = 0; i < second.size(); ++i) {
    second[i] = __atomic_load_n(words + first.size() + i, __ATOMIC_RELAXED);
  }
  unsigned char setUp[4];
  std::memcpy(setUp, &first[3], sizeof setUp);
  return first == second && first[0] == kWalIndexFormat && setUp[0] != 0;
}

}  // namespace

// Values read under one header of the WAL index: (application, section, key) ->
// the value, or none where the key is not there. Looked up without copying the
// address.
struct SqliteSettingsStore::ReadCache {
  struct Key {
    String application, section, key;
  };
  struct View {
    const String& application;
    const String& section;
    const String& key;
  };
  struct Hash {
    using is_transparent = void;
    static std::size_t of(const String& a, const String& s, const String& k) {
      const std::hash<std::u16string_view> hash;
      std::size_t h = hash(a);
      h = h * 31 + hash(s);
      return h * 31 + hash(k);
    }
    std::size_t operator()(const Key& k) const { return of(k.application, k.section, k.key); }
    std::size_t operator()(const View& v) const { return of(v.application, v.section, v.key); }
  };
  struct Equal {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return a.key == b.key && a.section == b.section && a.application == b.application;
    }
  };
  /// What an entry costs beyond its units: the node, its Strings, the bucket.
  static constexpr std::size_t kEntryOverhead = 160;
  /// A value or a key larger than this is read from the file every time.
  static constexpr std::size_t kEntryLimit = kCacheBytes / 16;

  // A host reading ever new keys, or large ones (a miss keeps its key), does not
  // make it grow past kCacheBytes.
  void put(const String& application, const String& section, const String& key,
           const std::optional<String>& value) {
    const std::size_t size = kEntryOverhead + 2 * (application.size() + section.size() +
                                                   key.size() + (value ? value->size() : 0));
    if (size > kEntryLimit) return;
    if (bytes + size > kCacheBytes) forget();
    if (values.try_emplace(Key{application, section, key}, value).second) bytes += size;
  }
  void forget() {
    values.clear();
    bytes = 0;
  }
  void clear() {
    forget();
    tagged = false;
  }

  WalHeader header{};
  bool tagged = false;  ///< the values were read under header
  std::unordered_map<Key, std::optional<String>, Hash, Equal> values;
  std::size_t bytes = 0;  ///< what the values cost, roughly
};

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

SqliteSettingsStore::SqliteSettingsStore(std::string path, std::chrono::milliseconds busyWait)
    : cache_(std::make_unique<ReadCache>()),
      files_(std::make_unique<OpenFiles>()),
      path_(absolute(path)),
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
    std::lock_guard closing(closeMutex());
    if (how != Close::kForked) files_->lock.unlock();
    sqlite3_close_v2(db_);
    files_->lock.close();
  }
  db_ = nullptr;
  tableReady_ = false;
  writesReady_ = false;
  wal_ = false;
  walIndex_ = nullptr;
  files_->wal.reset();
  files_->shm.reset();
  files_->immutable = false;
  cache_->clear();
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

// Called once a read has run in WAL mode, so that SQLite has the journal's shared
// memory mapped already: region 0 is then looked up, never created. SQLite keeps it
// mapped while the connection is in WAL mode and not in exclusive locking mode (which
// keeps the index in its heap instead); the connection's authorizer refuses any
// statement that would change either (keepWalMode), and both are checked here.
void SqliteSettingsStore::watchChanges() {
  if (!wal_ || files_->immutable) return;
  std::vector<std::string> journal;
  std::vector<std::string> locking;
  exec("PRAGMA journal_mode", kUnreadable, &journal);
  exec("PRAGMA locking_mode", kUnreadable, &locking);
  if (journal.empty() || journal[0] != "wal" || locking.empty() || locking[0] != "normal") return;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr) {
    return;
  }
  const sqlite3_io_methods* io = file->pMethods;
  if (io == nullptr || io->iVersion < 2 || io->xShmMap == nullptr) return;
  volatile void* region = nullptr;
  constexpr int kRegionSize = 32 * 1024;
  if (io->xShmMap(file, 0, kRegionSize, 0, &region) == SQLITE_OK) walIndex_ = region;
}

// Every commit, by any process, rewrites the WAL index's header before it returns:
// values read under the header as it is now are still what the file holds. A
// commit cut short by a killed writer either never reached the header (and is not
// there for any reader) or is completed by the next reader's recovery, which
// rewrites the header too; a header caught mid-update sends the read to the file.
bool SqliteSettingsStore::cacheCurrent() {
  WalHeader now;
  if (walIndex_ == nullptr || !readWalHeader(walIndex_, now)) {
    cache_->clear();
    return false;
  }
  if (cache_->tagged && now == cache_->header) return true;
  cache_->forget();
  cache_->header = now;
  cache_->tagged = true;
  return false;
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
    home = passwordHome();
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
  throw Error(err::kPathFileAccessError, u"SettingsStore",
              fromUtf8("Settings store " + path_ + ": " + what + ": " + reason));
}

// Faults of the machine are named as such, so that a healthy file is never called
// damaged because the disk is full or another process holds it.
std::pair<std::string, std::string> SqliteSettingsStore::explain(const std::string& what,
                                                                 int rc) const {
  const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  const int primary = rc & 0xFF;
  // The system's error is kept from the last call that failed, which may not be this one.
  const int error = db_ != nullptr && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
                        ? sqlite3_system_errno(db_)
                        : 0;
  if (isBusy(rc)) {
    const auto ms = busyWait_.count();
    return {"the store is busy (locked by another process)",
            "gave up after waiting " +
                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms")};
  }
  if (primary == SQLITE_FULL || error == ENOSPC || error == EDQUOT) {
    return {"the disk is full", message};
  }
  if (primary == SQLITE_READONLY || error == EROFS) {
    return {"the store is read-only", readOnlyReason_.empty() ? message : readOnlyReason_};
  }
  const std::string detail =
      message + (error != 0 ? std::string(" (") + std::strerror(error) + ")" : "");
  switch (primary) {
    case SQLITE_CANTOPEN:
      return {"cannot open", detail};
    case SQLITE_IOERR:
      return {"cannot read or write the file", detail};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {"permission denied", detail};
    case SQLITE_NOMEM:
      return {"out of memory", detail};
    default:
      break;
  }
  return {what, message};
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

// Sleeps a little, more as the wait goes on; false once the call's time is up.
bool SqliteSettingsStore::pause(int tries) {
  static constexpr std::array<int, 8> kDelaysMs = {1, 2, 5, 10, 15, 20, 25, 50};
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline_) return false;
  const auto delay = std::chrono::milliseconds(
      kDelaysMs[std::min<std::size_t>(static_cast<std::size_t>(tries), kDelaysMs.size() - 1)]);
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(delay, deadline_ - now));
  return true;
}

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
  const std::string folder = folderOf(path_);
  // SQLite names the journals after the file and checks only the file for a link:
  // the folder is taken as it really is once, so that every later look at the
  // file and its journals names the same ones.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
  if (real == nullptr) fail("cannot use the folder " + folder, std::strerror(errno));
  const std::string realFolder = real.get();
  file_ = (realFolder == "/" ? "" : realFolder) + "/" + nameOf(path_);
  struct stat info {};
  if (::stat(realFolder.c_str(), &info) != 0)
    fail("cannot use the folder " + folder, std::strerror(errno));
  if (info.st_uid != ::geteuid()) {
    fail("the folder " + folder + " belongs to another user",
         "its owner is user " + std::to_string(info.st_uid) + ", not " +
             std::to_string(::geteuid()) + "; the store's folder must be the user's own");
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    fail("the folder " + folder + " is writable by others",
         "its mode is " + octal(info.st_mode) +
             "; the store's folder must be writable by its user alone");
  }
  return realFolder;
}

// Makes the folders, checks the folder and the file, and creates the file
// user-only when there is none.
void SqliteSettingsStore::openFile() {
  if (path_.empty()) fail("cannot open", "the path is empty");
  if (path_[0] != '/') fail("cannot open", "the path is relative, and the working folder unknown");
  if (!makeFolders(path_)) {
    throw Error(err::kPathNotFound, u"SettingsStore",
                fromUtf8("Settings store " + path_ +
                         ": cannot create its folder: " + std::strerror(errno)));
  }
  const std::string folder = folderOf(path_);
  const std::string realFolder = checkFolder();
  struct stat info {};
  // A new file is made 0600 under another name and linked into place: were this
  // process to open and close the store itself, the close would drop every POSIX
  // lock it holds on the file, those of another connection to it included. A file
  // system without hard links gets the file made in place.
  for (int tries = 0;; ++tries) {
    if (::lstat(file_.c_str(), &info) == 0) break;
    if (errno != ENOENT || tries == 3) fail("cannot open", std::strerror(errno));
    std::string temporary = file_ + ".new-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot create the file", std::strerror(errno));
    ::close(fd);
    const bool linked = ::link(temporary.c_str(), file_.c_str()) == 0 || errno == EEXIST;
    const int error = errno;
    ::unlink(temporary.c_str());
    if (linked) continue;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
      fail("cannot create the file", std::strerror(error));
    }
    fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) fail("cannot create the file", std::strerror(errno));
    if (fd >= 0) ::close(fd);
  }
  if (!S_ISREG(info.st_mode))
    fail("not a regular file", std::string("it is ") + kindOf(info.st_mode));
  files_->file = Stamp(info);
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
  // A reader of a file it could not write made the journals with the file's mode
  // then; SQLite would open them read-only for good. They are the user's, in the
  // user's own folder: they get the mode the store always gives them.
  for (const char* side : {"-wal", "-shm"}) {
    struct stat journal {};
    const std::string name = file_ + side;
    if (::lstat(name.c_str(), &journal) == 0 && S_ISREG(journal.st_mode) &&
        journal.st_uid == ::geteuid() && (journal.st_mode & 0600) != 0600) {
      ::chmod(name.c_str(), 0600);
    }
  }
}

// No file at the path, nor perhaps its folder: nothing to read. A folder that is
// there is still checked, so that a reader hears of one others could write;
// anything else that keeps lstat from answering (a file where a folder should
// be) is left to opening, which says what it is.
bool SqliteSettingsStore::absent() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0 || errno != ENOENT) return false;
  const std::string folder = folderOf(path_);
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
    sqlite3_set_authorizer(db_, &keepWalMode, nullptr);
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
  if (tableReady_ && cacheCurrent()) {
    const auto it = cache_->values.find(ReadCache::View{application, section, key});
    if (it != cache_->values.end()) return it->second ? *it->second : defaultValue;
  }
  if (!checkFiles(Access::kRead) || !hasTable()) return defaultValue;
  cacheCurrent();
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
  if (walIndex_ == nullptr && wal_) {
    watchChanges();
  } else if (cache_->tagged) {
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
