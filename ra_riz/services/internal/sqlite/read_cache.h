/// @file
/// The settings store's values read, kept in the process and served again while
/// no commit has happened since, by this process or any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ra_riz/model/types.h"

struct sqlite3;

namespace ra_riz::sqlite {

/// (application, section, key) -> the value, or none where the key is not there,
/// read under one state of the file. It knows that state from the header of the
/// WAL index of a connection in WAL mode, and is empty while it watches none.
class ReadCache {
 public:
  /// The header of the WAL index, as SQLite keeps it in the journal's shared memory.
  using WalHeader = std::array<std::uint32_t, 12>;

  /// A cache that keeps at most limitBytes of addresses and values, roughly.
  explicit ReadCache(std::size_t limitBytes);

  /// Keeps db, from its opening on, in the modes under which its WAL index stays
  /// where watch() finds it: no statement run on it may change them.
  static void guard(sqlite3* db);
  /// Starts watching db, a guarded connection on which a read has just run:
  /// journalMode and lockingMode are what its pragmas answer now. Watches nothing
  /// unless they are "wal" and "normal".
  void watch(sqlite3* db, const std::string& journalMode, const std::string& lockingMode);
  /// Watches the WAL index whose shared memory starts at region.
  void watch(volatile void* region) { walIndex_ = region; }
  bool watching() const { return walIndex_ != nullptr; }
  /// Stops watching and forgets every value: the connection is going.
  void stop();

  /// Whether the values kept are still what the file holds. When not, they are
  /// forgotten, and values read from now on are taken as of the header found now
  /// (tagged()), if one was read whole.
  bool current();
  /// Whether values read now may be kept: current() found a header to tag them with.
  bool tagged() const { return tagged_; }

  /// The entry for the address: null when none is kept; an empty value when the
  /// key was read and is not there.
  const std::optional<String>* find(const String& application, const String& section,
                                    const String& key) const;
  /// Keeps what a read found at the address, unless the entry alone is too large.
  /// A host reading ever new keys, or large ones (a miss keeps its key), does not
  /// make it grow past the limit: reaching it forgets the rest.
  void put(const String& application, const String& section, const String& key,
           const std::optional<String>& value);
  /// What the kept entries cost, roughly, in bytes.
  std::size_t bytes() const { return bytes_; }

 private:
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
    static std::size_t of(const String& a, const String& s, const String& k);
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

  void forget();
  void clear();

  std::size_t limit_;
  /// Region 0 of the WAL's shared memory. Valid while the watched connection is this
  /// process's own and in WAL mode: set by watch(), cleared by stop() before the
  /// connection closes.
  volatile void* walIndex_ = nullptr;
  WalHeader header_{};
  bool tagged_ = false;  ///< the values were read under header_
  std::unordered_map<Key, std::optional<String>, Hash, Equal> values_;
  std::size_t bytes_ = 0;
};

}  // namespace ra_riz::sqlite
