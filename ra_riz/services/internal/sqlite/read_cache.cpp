#include "ra_riz/services/internal/sqlite/read_cache.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace ra_riz::sqlite {
namespace {

// A writer fills the second of the header's two copies of 48 bytes, then the
// first; a reader that finds both the same has one whole header, the check SQLite
// itself makes. Word 0 is the index format, byte 12 says it is set up.
constexpr std::uint32_t kWalIndexFormat = 3007000;

bool readWalHeader(volatile void* region, ReadCache::WalHeader& first) {
  auto* words = static_cast<std::uint32_t*>(const_cast<void*>(region));
  ReadCache::WalHeader second;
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

// The connection's authorizer. The WAL index stays mapped only while the
// connection is in WAL mode and not in exclusive locking mode (which keeps the
// index in its heap instead).
int keepWalMode(void*, int action, const char* name, const char* value, const char*, const char*) {
  if (action != SQLITE_PRAGMA || name == nullptr || value == nullptr) return SQLITE_OK;
  if (sqlite3_stricmp(name, "journal_mode") == 0 && sqlite3_stricmp(value, "wal") != 0) {
    return SQLITE_DENY;
  }
  return sqlite3_stricmp(name, "locking_mode") == 0 ? SQLITE_DENY : SQLITE_OK;
}

/// What an entry costs beyond its units: the node, its Strings, the bucket.
constexpr std::size_t kEntryOverhead = 160;

}  // namespace

ReadCache::ReadCache(std::size_t limitBytes) : limit_(limitBytes) {}

void ReadCache::guard(sqlite3* db) { sqlite3_set_authorizer(db, &keepWalMode, nullptr); }

// Called once a read has run in WAL mode, so that SQLite has the journal's shared
// memory mapped already: region 0 is then looked up, never created. SQLite keeps it
// mapped while the connection stays in the modes guard() keeps it in, and both are
// checked here.
void ReadCache::watch(sqlite3* db, const std::string& journalMode, const std::string& lockingMode) {
  if (journalMode != "wal" || lockingMode != "normal") return;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr) {
    return;
  }
  const sqlite3_io_methods* io = file->pMethods;
  if (io == nullptr || io->iVersion < 2 || io->xShmMap == nullptr) return;
  volatile void* region = nullptr;
  constexpr int kRegionSize = 32 * 1024;
  if (io->xShmMap(file, 0, kRegionSize, 0, &region) == SQLITE_OK) walIndex_ = region;
}

void ReadCache::stop() {
  walIndex_ = nullptr;
  clear();
}

// Every commit, by any process, rewrites the WAL index's header before it returns:
// values read under the header as it is now are still what the file holds. A
// commit cut short by a killed writer either never reached the header (and is not
// there for any reader) or is completed by the next reader's recovery, which
// rewrites the header too; a header caught mid-update sends the read to the file.
// The header is read before the file: a value read after it is at least that new.
bool ReadCache::current() {
  WalHeader now;
  if (walIndex_ == nullptr || !readWalHeader(walIndex_, now)) {
    clear();
    return false;
  }
  if (tagged_ && now == header_) return true;
  forget();
  header_ = now;
  tagged_ = true;
  return false;
}

std::size_t ReadCache::Hash::of(const String& a, const String& s, const String& k) {
  const std::hash<std::u16string_view> hash;
  std::size_t h = hash(a);
  h = h * 31 + hash(s);
  return h * 31 + hash(k);
}

const std::optional<String>* ReadCache::find(const String& application, const String& section,
                                             const String& key) const {
  const auto it = values_.find(View{application, section, key});
  return it == values_.end() ? nullptr : &it->second;
}

void ReadCache::put(const String& application, const String& section, const String& key,
                    const std::optional<String>& value) {
  // A value or a key larger than this is read from the file every time.
  const std::size_t entryLimit = limit_ / 16;
  const std::size_t size = kEntryOverhead + 2 * (application.size() + section.size() + key.size() +
                                                 (value ? value->size() : 0));
  if (size > entryLimit) return;
  if (bytes_ + size > limit_) forget();
  if (values_.try_emplace(Key{application, section, key}, value).second) bytes_ += size;
}

void ReadCache::forget() {
  values_.clear();
  bytes_ = 0;
}

void ReadCache::clear() {
  forget();
  tagged_ = false;
}

}  // namespace ra_riz::sqlite
