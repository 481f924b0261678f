// The settings store's read cache: what it serves, what it forgets, and how it
// knows that a commit happened, on a WAL index laid out by hand and on SQLite's own.
#include "ra_riz/services/internal/sqlite/read_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ra_riz/services/settings_store.h"
#include "tests/support/temp_dir.h"

namespace ra_riz::sqlite {
namespace {

const String kApp = u"app";
const String kSection = u"section";

// The start of a WAL index as SQLite lays it out: two copies of the header; word 0
// the format, byte 12 set once it is set up, word 2 a change counter.
struct FakeIndex {
  alignas(8) std::array<std::uint32_t, 24> words{};

  FakeIndex() { commit(); }
  // What every commit does: a new header, the second copy first.
  void commit() {
    ++change;
    ReadCache::WalHeader header{};
    header[0] = 3007000;
    header[2] = change;
    const unsigned char setUp[4] = {1, 0, 0, 0};
    std::memcpy(&header[3], setUp, sizeof setUp);
    std::copy(header.begin(), header.end(), words.begin() + 12);
    std::copy(header.begin(), header.end(), words.begin());
  }
  volatile void* region() { return words.data(); }

  std::uint32_t change = 0;
};

TEST(ReadCache, ServesWhatWasReadUntilACommit) {
  FakeIndex index;
  ReadCache cache(ra_riz::SqliteSettingsStore::kCacheBytes);
  // Watching nothing, it serves nothing and keeps nothing.
  EXPECT_FALSE(cache.current());
  EXPECT_FALSE(cache.tagged());

  cache.watch(index.region());
  EXPECT_FALSE(cache.current()) << "the first look only takes the header";
  ASSERT_TRUE(cache.tagged());
  cache.put(kApp, kSection, u"found", String(u"value\0\xD800", 7));
  cache.put(kApp, kSection, u"missing", std::nullopt);

  ASSERT_TRUE(cache.current());
  const auto* found = cache.find(kApp, kSection, u"found");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, String(u"value\0\xD800", 7));
  const auto* missing = cache.find(kApp, kSection, u"missing");
  ASSERT_NE(missing, nullptr) << "a key read and not found is known to be absent";
  EXPECT_FALSE(missing->has_value());
  EXPECT_EQ(cache.find(kApp, kSection, u"never read"), nullptr);
  // The address is matched part for part, not as one joined text.
  EXPECT_EQ(cache.find(kApp + kSection, String(), u"found"), nullptr);
  EXPECT_EQ(cache.find(kApp, kSection, u"FOUND"), nullptr);

  index.commit();
  EXPECT_FALSE(cache.current());
  EXPECT_EQ(cache.find(kApp, kSection, u"found"), nullptr);
  EXPECT_TRUE(cache.tagged()) << "values read from now on belong to the new header";
  cache.put(kApp, kSection, u"found", String(u"new"));
  ASSERT_TRUE(cache.current());
  EXPECT_EQ(*cache.find(kApp, kSection, u"found"), String(u"new"));

  cache.stop();
  EXPECT_FALSE(cache.watching());
  EXPECT_FALSE(cache.current());
  EXPECT_EQ(cache.find(kApp, kSection, u"found"), nullptr);
}

// A header it cannot trust sends every read to the file and keeps nothing, until a
// whole one is there again.
TEST(ReadCache, DistrustsAHeaderNotReadWhole) {
  const struct {
    const char* name;
    std::function<void(FakeIndex&)> spoil;
  } cases[] = {
      {"caught mid-update", [](FakeIndex& i) { i.words[12 + 2] += 1; }},
      {"another index format", [](FakeIndex& i) { i.words[0] = i.words[12] = 3007001; }},
      {"not set up",
       [](FakeIndex& i) {
         std::memset(&i.words[3], 0, 1);
         std::memset(&i.words[12 + 3], 0, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeIndex index;
    ReadCache cache(1 << 20);
    cache.watch(index.region());
    cache.current();
    cache.put(kApp, kSection, u"k", String(u"v"));
    ASSERT_TRUE(cache.current());

    c.spoil(index);
    EXPECT_FALSE(cache.current());
    EXPECT_FALSE(cache.tagged());
    EXPECT_EQ(cache.find(kApp, kSection, u"k"), nullptr);
    EXPECT_EQ(cache.bytes(), 0u);

    index.commit();
    EXPECT_FALSE(cache.current());
    EXPECT_TRUE(cache.tagged());
  }
}

TEST(ReadCache, StaysWithinItsLimit) {
  constexpr std::size_t kLimit = 16 * 1024;
  FakeIndex index;
  ReadCache cache(kLimit);
  cache.watch(index.region());
  cache.current();

  // One entry above a sixteenth of the limit is never kept, key or value.
  cache.put(kApp, kSection, u"large", String(kLimit / 32, u'x'));
  cache.put(kApp, kSection, String(kLimit / 32, u'k'), std::nullopt);
  EXPECT_EQ(cache.find(kApp, kSection, u"large"), nullptr);
  EXPECT_EQ(cache.find(kApp, kSection, String(kLimit / 32, u'k')), nullptr);
  EXPECT_EQ(cache.bytes(), 0u);

  // A host reading ever new keys: the cache forgets rather than grows.
  for (int i = 0; i < 1000; ++i) {
    const std::string number = std::to_string(i);
    const String key = u"key " + String(number.begin(), number.end());
    cache.put(kApp, kSection, key, String(100, u'v'));
    ASSERT_LE(cache.bytes(), kLimit);
    ASSERT_NE(cache.find(kApp, kSection, key), nullptr) << "the latest read is kept";
  }
  EXPECT_EQ(cache.find(kApp, kSection, u"key 0"), nullptr);
  EXPECT_TRUE(cache.current()) << "forgetting values is no commit";
}

// On SQLite's own WAL index: commits by this connection and by another one are
// seen, and the connection cannot be moved out of the modes the index needs.
class ReadCacheOnSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.path("settings.sqlite3").string();
    own_ = open();
    other_ = open();
    exec(own_, "PRAGMA journal_mode=WAL");
    ReadCache::guard(own_);
    exec(own_, "CREATE TABLE t (v); INSERT INTO t VALUES (1)");
  }
  void TearDown() override {
    sqlite3_close(own_);
    sqlite3_close(other_);
  }
  sqlite3* open() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    return db;
  }
  static int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  }
  std::string mode(const char* pragma) {
    std::string answer;
    sqlite3_exec(
        own_, pragma,
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
          return 0;
        },
        &answer, nullptr);
    return answer;
  }
  void watch(ReadCache& cache) {
    ASSERT_EQ(exec(own_, "SELECT count(*) FROM t"), SQLITE_OK);
    cache.watch(own_, mode("PRAGMA journal_mode"), mode("PRAGMA locking_mode"));
    ASSERT_TRUE(cache.watching());
    cache.current();
    ASSERT_TRUE(cache.current());
  }

  ra_riz::testing::TempDir dir_{"ra_riz_cache"};
  std::string file_;
  sqlite3* own_ = nullptr;
  sqlite3* other_ = nullptr;
};

TEST_F(ReadCacheOnSqlite, SeesEveryCommit) {
  ReadCache cache(1 << 20);
  watch(cache);

  ASSERT_EQ(exec(other_, "SELECT count(*) FROM t"), SQLITE_OK);
  EXPECT_TRUE(cache.current()) << "a read commits nothing";

  ASSERT_EQ(exec(other_, "INSERT INTO t VALUES (2)"), SQLITE_OK);
  EXPECT_FALSE(cache.current()) << "another connection's commit";
  EXPECT_TRUE(cache.current());

  ASSERT_EQ(exec(own_, "INSERT INTO t VALUES (3)"), SQLITE_OK);
  EXPECT_FALSE(cache.current()) << "its own connection's commit";
}

TEST_F(ReadCacheOnSqlite, KeepsTheConnectionInWalMode) {
  ReadCache cache(1 << 20);
  watch(cache);
  for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA journal_mode=MEMORY",
                          "PRAGMA locking_mode=EXCLUSIVE", "PRAGMA main.locking_mode=NORMAL"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(exec(own_, sql), SQLITE_AUTH);
  }
  EXPECT_EQ(mode("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(exec(own_, "PRAGMA journal_mode=WAL"), SQLITE_OK);
  ASSERT_EQ(exec(other_, "INSERT INTO t VALUES (2)"), SQLITE_OK);
  EXPECT_FALSE(cache.current());
}

TEST_F(ReadCacheOnSqlite, WatchesOnlyInTheModesItNeeds) {
  for (const auto& [journal, locking] : {std::pair{"delete", "normal"}, {"wal", "exclusive"}}) {
    ReadCache cache(1 << 20);
    cache.watch(own_, journal, locking);
    EXPECT_FALSE(cache.watching()) << journal << " " << locking;
    EXPECT_FALSE(cache.current());
  }
}

}  // namespace
}  // namespace ra_riz::sqlite
