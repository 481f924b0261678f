// The SQLite settings store on real files, one fresh folder per test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/settings_store.h"
#include "store_folder.h"

namespace ra_riz {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a script on a database file with SQLite alone, as another program would.
void runSql(const std::string& file, const std::string& script) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  char* error = nullptr;
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << "\n" << script;
  sqlite3_free(error);
  sqlite3_close(db);
}

// A big-endian 32-bit field of the database header.
std::uint32_t headerField(const std::string& file, std::size_t offset) {
  const std::string bytes = readBytes(file);
  if (bytes.size() < offset + 4) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}
constexpr std::size_t kUserVersionAt = 60;
constexpr std::size_t kApplicationIdAt = 68;

// The table exactly as the first format of the store made it.
constexpr const char* kFirstFormatTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID;";

String key(int child, int index) {
  return fromUtf8("k" + std::to_string(child) + "_" + std::to_string(index));
}

class SqliteStoreTest : public testing::StoreFolderTest {
 protected:
  // Forks a child that runs body in a store of its own; the child's exit code is 0
  // only when body raised nothing.
  template <typename Body>
  pid_t spawn(const std::string& file, Body body, const int* startPipe = nullptr) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        if (startPipe != nullptr) {
          // Released when the parent closes its end of the pipe.
          ::close(startPipe[1]);
          char c;
          while (::read(startPipe[0], &c, 1) > 0) {
          }
        }
        SqliteSettingsStore store(file);
        body(store);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", static_cast<int>(::getpid()), e.what());
        code = 1;
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
    return pid;
  }

  static int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // Every operation raises 75 naming the file; the file keeps its bytes, and no
  // journal is left beside it, while the store object lives on and after it.
  void expectRefusedUntouched(const std::string& file, const char* reason = nullptr) {
    const std::string before = readBytes(file);
    const auto expectUntouched = [&](const char* when) {
      const std::string after = readBytes(file);
      EXPECT_EQ(after.size(), before.size()) << when << ": the damaged file changed its size";
      EXPECT_TRUE(after == before) << when << ": the damaged file was changed";
      for (const char* side : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(file + side)) << when << ": " << side << " left behind";
      }
    };
    {
      SqliteSettingsStore store(file);
      const auto expectError = [&](const char* what, auto call) {
        try {
          call();
          ADD_FAILURE() << what << " did not raise";
        } catch (const Error& e) {
          EXPECT_EQ(e.number(), 75) << what;
          EXPECT_NE(toUtf8(e.description()).find(file), std::string::npos)
              << what << ": " << toUtf8(e.description());
          if (reason != nullptr) {
            EXPECT_NE(toUtf8(e.description()).find(reason), std::string::npos)
                << what << ": " << toUtf8(e.description());
          }
        }
      };
      expectError("read", [&] { store.read(u"App", u"Settings", u"k10", u"default"); });
      expectError("save", [&] { store.save(u"App", u"Settings", u"new", u"value"); });
      expectError("list", [&] { store.list(u"App", u"Settings"); });
      expectError("read again", [&] { store.read(u"App", u"Settings", u"k10", u"default"); });
      expectUntouched("refused");
    }
    expectUntouched("closed");
  }

  // The bytes of a healthy store of a few pages, closed (so with no journal).
  std::string healthyStore() {
    const std::string file = path("healthy.sqlite3");
    {
      SqliteSettingsStore store(file);
      for (int i = 0; i < 400; ++i) {
        store.save(u"App", u"Settings", key(1, i),
                   String(200, static_cast<char16_t>(u'a' + i % 26)));
      }
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
  }
};

TEST_F(SqliteStoreTest, ValuesRoundTripExactly) {
  const std::vector<String> values = {
      u"",
      u"plain",
      u"árvíztűrő tükörfúrógép ŐŰ",
      u"Tiếng Việt ∑ 😀",
      u"it's \"quoted\"; ; --",
      u"'); DROP TABLE settings; --",
      u"x' OR '1'='1",
      u"line\nbreak\ttab",
      String(u"nul\0inside", 10),
      String(5000, u'Z'),
  };
  {
    SqliteSettingsStore store(path());
    for (std::size_t i = 0; i < values.size(); ++i) {
      store.save(u"App ő'", u"Settings", u"key;" + values[i], values[i]);
    }
  }
  SqliteSettingsStore store(path());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store.read(u"App ő'", u"Settings", u"key;" + values[i], u"missing"), values[i]) << i;
  }
  EXPECT_EQ(store.list(u"App ő'", u"Settings").size(), values.size());
}

TEST_F(SqliteStoreTest, AddressIsExactAndCaseSensitive) {
  SqliteSettingsStore store(path());
  store.save(u"App", u"Settings", u"Key", u"1");
  store.save(u"App", u"Settings", u"Key", u"2");  // overwrites
  store.save(u"App", u"Settings", u"key", u"lower");
  store.save(u"app", u"Settings", u"Key", u"other app");
  store.save(u"App", u"Other", u"Key", u"other section");

  EXPECT_EQ(store.read(u"App", u"Settings", u"Key", u"-"), u"2");
  EXPECT_EQ(store.read(u"App", u"Settings", u"key", u"-"), u"lower");
  EXPECT_EQ(store.read(u"App", u"Settings", u"KEY", u"-"), u"-");
  EXPECT_EQ(store.read(u"App", u"Settings", u"Key ", u"-"), u"-");
  EXPECT_EQ(store.read(u"app", u"Settings", u"Key", u"-"), u"other app");
  EXPECT_EQ(store.read(u"App", u"Other", u"Key", u"-"), u"other section");

  const std::vector<std::pair<String, String>> listed = {{u"Key", u"2"}, {u"key", u"lower"}};
  EXPECT_EQ(store.list(u"App", u"Settings"), listed);
  EXPECT_TRUE(store.list(u"Nobody", u"Settings").empty());
}

TEST_F(SqliteStoreTest, TwoStoresOnOneFileSeeEachOther) {
  SqliteSettingsStore first(path());
  SqliteSettingsStore second(path());
  first.save(u"App", u"Settings", u"a", u"from first");
  EXPECT_EQ(second.read(u"App", u"Settings", u"a", u""), u"from first");
  second.save(u"App", u"Settings", u"a", u"from second");
  EXPECT_EQ(first.read(u"App", u"Settings", u"a", u""), u"from second");
}

TEST_F(SqliteStoreTest, AValueWrittenByOneProcessIsReadByAnother) {
  const pid_t child = spawn(path(), [](SqliteSettingsStore& store) {
    store.save(u"App", u"Settings", u"fromChild", u"ő 42");
  });
  ASSERT_EQ(waitFor(child), 0);
  SqliteSettingsStore store(path());
  EXPECT_EQ(store.read(u"App", u"Settings", u"fromChild", u""), u"ő 42");

  store.save(u"App", u"Settings", u"fromParent", u"ű 43");
  const pid_t reader = spawn(path(), [](SqliteSettingsStore& own) {
    if (own.read(u"App", u"Settings", u"fromParent", u"") != u"ű 43") throw 1;
  });
  EXPECT_EQ(waitFor(reader), 0);
}

TEST_F(SqliteStoreTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kChildren = 8;
  constexpr int kKeys = 1000;
  // All children wait on one pipe and start together on a file none has created yet.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    children.push_back(spawn(
        path(),
        [c](SqliteSettingsStore& store) {
          for (int i = 0; i < kKeys; ++i) {
            store.save(u"App", u"Settings", key(c, i), fromUtf8(std::to_string(c * 1000 + i)));
          }
        },
        start));
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : children) EXPECT_EQ(waitFor(pid), 0);

  SqliteSettingsStore store(path());
  EXPECT_EQ(store.list(u"App", u"Settings").size(), std::size_t{kChildren * kKeys});
  for (int c = 0; c < kChildren; ++c) {
    for (int i = 0; i < kKeys; ++i) {
      ASSERT_EQ(store.read(u"App", u"Settings", key(c, i), u"lost"),
                fromUtf8(std::to_string(c * 1000 + i)));
    }
  }
}

// A value of the given round and index, of a length that varies from a few
// characters to several pages so that a write ends at different points.
String roundValue(int round, int index) {
  const std::string tag = "r" + std::to_string(round) + "i" + std::to_string(index) + ";";
  const std::size_t length = (static_cast<std::size_t>(index) * 2654435761u + round) % 9000 + 1;
  std::string text;
  while (text.size() < length) text += tag;
  text.resize(length);
  return fromUtf8(text) + u"\u0151";  // a final ő shows the value was not cut
}

TEST_F(SqliteStoreTest, AWriterKilledMidWriteLosesNoAcknowledgedWrite) {
  constexpr int kRounds = 5;
  // What the file held after the previous round: key index -> value.
  std::map<int, String> model;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    // Every round rewrites the keys from the start, over the previous round's values.
    const pid_t child = spawn(path(), [&](SqliteSettingsStore& store) {
      ::close(acks[0]);
      for (int i = 0;; ++i) {
        store.save(u"App", u"Keys", key(0, i), roundValue(round, i));
        // Only now is the write acknowledged.
        if (::write(acks[1], &i, sizeof i) != sizeof i) throw 1;
      }
    });
    ASSERT_GT(child, 0);
    ::close(acks[1]);
    // Kill at once after some acknowledgements, while the next write is under way.
    const int killAfter = 40 + round * 53;
    int acknowledged = -1;
    int got = 0;
    while (acknowledged + 1 < killAfter && ::read(acks[0], &got, sizeof got) == sizeof got) {
      ASSERT_EQ(got, acknowledged + 1);
      acknowledged = got;
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    // Acknowledgements already in the pipe count too.
    while (::read(acks[0], &got, sizeof got) == sizeof got) {
      ASSERT_EQ(got, acknowledged + 1);
      acknowledged = got;
    }
    ::close(acks[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;
    ASSERT_GE(acknowledged + 1, killAfter);

    // A fresh connection recovers the journal left behind.
    std::map<int, String> found;
    {
      SqliteSettingsStore store(path());
      const auto rows = store.list(u"App", u"Keys");
      for (const auto& [name, value] : rows) {
        const std::string text = toUtf8(name);
        ASSERT_EQ(text.rfind("k0_", 0), 0u) << text;
        found[std::stoi(text.substr(3))] = value;
      }
    }
    for (int i = 0; i <= acknowledged; ++i) {
      ASSERT_EQ(found.count(i), 1u) << "acknowledged write " << i << " lost";
      ASSERT_EQ(found[i], roundValue(round, i)) << "key " << i;
    }
    // The one write in flight landed whole or not at all; the rest is the earlier
    // rounds' values, untouched.
    const int inFlight = acknowledged + 1;
    for (const auto& [i, value] : found) {
      if (i < inFlight || (i == inFlight && value == roundValue(round, i))) continue;
      const auto before = model.find(i);
      ASSERT_NE(before, model.end()) << "key " << i << " was never acknowledged";
      EXPECT_EQ(value, before->second) << "key " << i << " of an earlier round changed";
    }
    for (const auto& [i, value] : model) {
      EXPECT_EQ(found.count(i), 1u) << "key " << i << " of an earlier round lost";
    }
    model = found;
  }
}

// A read made after another process's write returned sees it, while the values
// read in between are served from memory.
TEST_F(SqliteStoreTest, AReadAfterAnotherProcessHasCommittedIsFresh) {
  constexpr int kRounds = 200;
  SqliteSettingsStore store(path());
  store.save(u"App", u"Settings", u"k", u"start");
  EXPECT_EQ(store.read(u"App", u"Settings", u"late", u"none"), u"none");
  int acks[2];
  int go[2];
  ASSERT_EQ(::pipe(acks), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = spawn(path(), [&](SqliteSettingsStore& own) {
    ::close(acks[0]);
    ::close(go[1]);
    for (int i = 0; i < kRounds; ++i) {
      own.save(u"App", u"Settings", u"k", fromUtf8(std::to_string(i)));
      if (i == kRounds / 2) own.save(u"App", u"Settings", u"late", u"here");
      char c = 0;
      if (::write(acks[1], &i, sizeof i) != sizeof i || ::read(go[0], &c, 1) != 1) throw 1;
    }
  });
  ::close(acks[1]);
  ::close(go[0]);
  for (int i = 0; i < kRounds; ++i) {
    int got = -1;
    ASSERT_EQ(::read(acks[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
    ASSERT_EQ(store.read(u"App", u"Settings", u"k", u""), fromUtf8(std::to_string(i)));
    ASSERT_EQ(store.read(u"App", u"Settings", u"k", u""), fromUtf8(std::to_string(i)));
    ASSERT_EQ(store.read(u"App", u"Settings", u"late", u"none"),
              i < kRounds / 2 ? u"none" : u"here");
    ASSERT_EQ(::write(go[1], "g", 1), 1);
  }
  ::close(acks[0]);
  ::close(go[1]);
  EXPECT_EQ(waitFor(child), 0);
  // The store's own writes are seen at once too.
  store.save(u"App", u"Settings", u"k", u"own");
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u""), u"own");
}

// A default VFS that passes every call to the real one and kills the process at
// the given call that writes, syncs, locks or touches the shared memory.
namespace killing_vfs {

sqlite3_vfs* real = nullptr;
int countdown = 0;  ///< calls left before the kill; 0: never

void step() {
  if (countdown > 0 && --countdown == 0) ::raise(SIGKILL);
}

struct File {
  sqlite3_file base;
  sqlite3_file* inner;
};
sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
const sqlite3_io_methods* io(sqlite3_file* f) { return in(f)->pMethods; }

int xClose(sqlite3_file* f) { return io(f)->xClose(in(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return io(f)->xRead(in(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  step();
  return io(f)->xWrite(in(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) {
  step();
  return io(f)->xTruncate(in(f), n);
}
int xSync(sqlite3_file* f, int flags) {
  step();
  return io(f)->xSync(in(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return io(f)->xFileSize(in(f), n); }
int xLock(sqlite3_file* f, int l) {
  step();
  return io(f)->xLock(in(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
  step();
  return io(f)->xUnlock(in(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* r) { return io(f)->xCheckReservedLock(in(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return io(f)->xFileControl(in(f), op, a); }
int xSectorSize(sqlite3_file* f) { return io(f)->xSectorSize(in(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(in(f)); }
int xShmMap(sqlite3_file* f, int r, int size, int extend, void volatile** p) {
  step();
  return io(f)->xShmMap(in(f), r, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  step();
  return io(f)->xShmLock(in(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
  step();
  io(f)->xShmBarrier(in(f));
}
int xShmUnmap(sqlite3_file* f, int del) {
  step();
  return io(f)->xShmUnmap(in(f), del);
}

const sqlite3_io_methods methods = {2,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
  auto* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = real->xOpen(real, name, file->inner, flags, out);
  if (file->inner->pMethods != nullptr) file->base.pMethods = &methods;
  return rc;
}

// In a child only: every connection opened after this goes through it.
void install() {
  static sqlite3_vfs vfs;
  real = sqlite3_vfs_find(nullptr);
  vfs = *real;
  vfs.zName = "killing";
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.xOpen = xOpen;
  sqlite3_vfs_register(&vfs, 1);
}

}  // namespace killing_vfs

// A writer killed at each call of its write in turn: a reader whose value was
// served from memory before reads exactly what a new connection reads.
TEST_F(SqliteStoreTest, AWriterKilledAtAnyStepLeavesNoReaderStale) {
  SqliteSettingsStore reader(path());
  reader.save(u"App", u"Settings", u"k", u"first");
  int killAt = 1;
  for (;; ++killAt) {
    SCOPED_TRACE("killed at call " + std::to_string(killAt));
    // Read twice: the second is served from memory.
    const String before = reader.read(u"App", u"Settings", u"k", u"");
    ASSERT_EQ(reader.read(u"App", u"Settings", u"k", u""), before);
    const pid_t child = spawn(path(), [killAt](SqliteSettingsStore& own) {
      killing_vfs::install();
      own.read(u"App", u"Settings", u"k", u"");  // opened before the count starts
      killing_vfs::countdown = killAt;
      own.save(u"App", u"Settings", u"k", fromUtf8("written " + std::to_string(killAt)));
      killing_vfs::countdown = 0;
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const String cached = reader.read(u"App", u"Settings", u"k", u"");
    const String fresh = SqliteSettingsStore(path()).read(u"App", u"Settings", u"k", u"");
    ASSERT_EQ(cached, fresh);
    ASSERT_EQ(reader.read(u"App", u"Settings", u"k", u""), fresh);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(fresh, fromUtf8("written " + std::to_string(killAt)));
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_LT(killAt, 1000) << "the write never finished";
  }
  EXPECT_GT(killAt, 5) << "a write takes more calls than that";
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreatedUserOnly) {
  const std::string file = dir_ + "/a/b/settings.sqlite3";
  SqliteSettingsStore store(file);
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"default");
  store.save(u"App", u"Settings", u"k", u"v");
  for (const std::string& folder : {dir_ + "/a", dir_ + "/a/b"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

// Reading is not a reason to make a store: a get or a listing on a missing one
// leaves no folder and no file, also when the file goes away under an open store.
TEST_F(SqliteStoreTest, ReadingAMissingStoreCreatesNothing) {
  const std::string file = dir_ + "/a/b/settings.sqlite3";
  SqliteSettingsStore store(file);
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"default");
  EXPECT_TRUE(store.list(u"App", u"Settings").empty());
  EXPECT_FALSE(fs::exists(dir_ + "/a"));

  store.save(u"App", u"Settings", u"k", u"v");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"v");
  // Deleted by the user while this store has it open: read as empty, not re-made.
  store.save(u"App", u"Settings", u"k2", u"v2");  // a write after the read: no cached value
  fs::remove_all(dir_ + "/a");
  EXPECT_TRUE(store.list(u"App", u"Settings").empty());
  EXPECT_FALSE(fs::exists(dir_ + "/a"));
  // and the next write makes it again.
  store.save(u"App", u"Settings", u"k", u"again");
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"again");
}

TEST_F(SqliteStoreTest, RandomBytesAreRefusedAndKept) {
  std::mt19937 random(75);
  std::string bytes(8192, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  writeBytes(path(), bytes);
  expectRefusedUntouched(path());
}

TEST_F(SqliteStoreTest, ATextFileIsRefusedAndKept) {
  writeBytes(path(), "[Settings]\nLeft=100\n");
  expectRefusedUntouched(path());
}

TEST_F(SqliteStoreTest, ATruncatedStoreIsRefusedAndKept) {
  {
    SqliteSettingsStore store(path("whole.sqlite3"));
    for (int i = 0; i < 400; ++i) {
      store.save(u"App", u"Settings", key(1, i), String(200, static_cast<char16_t>(u'a' + i % 26)));
    }
  }
  ASSERT_FALSE(fs::exists(path("whole.sqlite3-wal")) && fs::file_size(path("whole.sqlite3-wal")))
      << "the store was not checkpointed on close";
  const std::string whole = readBytes(path("whole.sqlite3"));
  ASSERT_GT(whole.size(), 16384u);
  // Half the file, whole pages, and parts of the last page (which hold its values).
  for (const std::size_t cut : {whole.size() / 2, std::size_t{4096}, std::size_t{8192},
                                std::size_t{1}, std::size_t{100}, std::size_t{4095}}) {
    SCOPED_TRACE("cut " + std::to_string(cut));
    const std::string file = path("cut" + std::to_string(cut) + ".sqlite3");
    writeBytes(file, whole.substr(0, whole.size() - cut));
    expectRefusedUntouched(file);
  }
}

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

TEST_F(SqliteStoreTest, DamagedStoresAreRefusedAndKept) {
  const std::string whole = healthyStore();
  constexpr std::size_t kPage = 4096;
  ASSERT_GT(whole.size(), 4 * kPage);
  ASSERT_EQ(whole.size() % kPage, 0u);
  const auto overwritten = [&](std::size_t at, std::size_t size) {
    return whole.substr(0, at) + randomBytes(size, 7) + whole.substr(at + size);
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a single byte", "\n"},
      {"header alone", whole.substr(0, 100)},
      {"header, then garbage", overwritten(100, whole.size() - 100)},
      {"first page, then garbage", overwritten(kPage, whole.size() - kPage)},
      {"first page's records garbage", overwritten(100, kPage - 100)},
      {"cut mid-page", whole.substr(0, whole.size() - kPage - 1234)},
      {"a table page garbage", overwritten(2 * kPage, kPage)},
      {"the last page garbage", overwritten(whole.size() - kPage, kPage)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + ".sqlite3");
    writeBytes(file, c.bytes);
    expectRefusedUntouched(file);
  }
}

// An empty file holds nothing to lose: it is what a store killed while creating
// its file leaves, and it becomes a new store.
TEST_F(SqliteStoreTest, AnEmptyFileBecomesANewStore) {
  writeBytes(path(), "");
  {
    SqliteSettingsStore store(path());
    EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"default");
    store.save(u"App", u"Settings", u"k", u"v");
  }
  SqliteSettingsStore store(path());
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"v");
}

// Units that SQLite's UTF-8 would change or join, beside their neighbours that it
// keeps: each must come back as it went in, and never meet another.
const std::vector<String>& edgeTexts() {
  static const std::vector<String> texts = {
      u"",
      String(u"\0", 1),
      String(u"a\0b", 3),
      u"a\xD800"
      u"b",
      u"a\xD800\xDC62",  // what SQLite made of the one before
      u"\xD800",
      u"x\xDBFF",
      u"\xDC00x",
      u"\xDFFF",
      u"\xDC00\xD800",  // a pair the wrong way round
      u"\xD800\xD800\xDC00",
      u"\xD800\xDC00\xDC00",
      u"\xD7FF",
      u"\xE000",
      u"\xFFFD",
      u"\xFFFE",
      u"\xFFFF",
      u"\xD800\xDC00",  // U+10000
      u"\xDBFF\xDFFF",  // U+10FFFF
      String(u"\0\xD800", 2),
      String(u"\xFEFF\x0303\0", 3),  // found by fuzz_settings_store: SQLite drops a first BOM
      u"\xFEFF\xFEFF",
      u"a\xFEFF",
      u"z",
  };
  return texts;
}

TEST_F(SqliteStoreTest, EveryUnitSequenceComesBackExactly) {
  // Each text as application, section, key and value at once.
  {
    SqliteSettingsStore store(path());
    for (const String& text : edgeTexts()) store.save(text, text, text, text);
  }
  SqliteSettingsStore store(path());
  for (std::size_t i = 0; i < edgeTexts().size(); ++i) {
    const String& text = edgeTexts()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(store.read(text, text, text, u"missing"), text);
    const std::vector<std::pair<String, String>> one = {{text, text}};
    EXPECT_EQ(store.list(text, text), one);
  }

  // A seeded spread of sequences drawn mostly from those edges, against a model.
  const std::vector<char16_t> alphabet = {0,      u'a',   u'b',   0x7F,   0xE9,   0xD7FF, 0xD800,
                                          0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFE, 0xFFFF};
  std::mt19937 random(1024);
  const auto draw = [&] {
    String text(random() % 6, u'\0');
    for (char16_t& unit : text) {
      unit = random() % 4 == 0 ? static_cast<char16_t>(random())
                               : alphabet[random() % alphabet.size()];
    }
    return text;
  };
  std::map<String, String> model;
  for (int i = 0; i < 600; ++i) {
    const String k = draw();
    const String v = draw();
    store.save(u"App", u"Spread", k, v);
    model[k] = v;
  }
  for (const auto& [k, v] : model) ASSERT_EQ(store.read(u"App", u"Spread", k, u"missing"), v);
  const std::vector<std::pair<String, String>> expected(model.begin(), model.end());
  EXPECT_EQ(store.list(u"App", u"Spread"), expected);
}

// SQLite puts every BLOB after every TEXT and orders TEXT by its UTF-8 bytes; a
// listing orders by 16-bit units all the same.
TEST_F(SqliteStoreTest, ListOrdersByUnitsWhateverWayAKeyIsKept) {
  const std::vector<String> inOrder = {
      u"a", u"a\xD800", u"b", u"\xD800", u"\xD800\xDC00", u"\xDFFF", u"\xE000", u"\xFFFF",
  };
  SqliteSettingsStore store(path());
  for (auto k = inOrder.rbegin(); k != inOrder.rend(); ++k) store.save(u"App", u"S", *k, *k);
  std::vector<String> listed;
  for (const auto& [k, v] : store.list(u"App", u"S")) listed.push_back(k);
  EXPECT_EQ(listed, inOrder);
}

TEST_F(SqliteStoreTest, NewStoresCarryTheMark) {
  writeBytes(path("empty.sqlite3"), "");
  // What a store killed while setting up its file could leave: a database with
  // nothing in it.
  runSql(path("nothing.sqlite3"), "PRAGMA journal_mode=WAL;");
  ASSERT_GT(fs::file_size(path("nothing.sqlite3")), 0u);
  for (const char* name : {"absent.sqlite3", "empty.sqlite3", "nothing.sqlite3"}) {
    SCOPED_TRACE(name);
    const std::string file = path(name);
    {
      SqliteSettingsStore store(file);
      EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"default");
      store.save(u"App", u"Settings", u"k", u"v");
    }
    EXPECT_EQ(headerField(file, kApplicationIdAt),
              static_cast<std::uint32_t>(SqliteSettingsStore::kApplicationId));
    EXPECT_EQ(headerField(file, kUserVersionAt), 1u);
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.read(u"App", u"Settings", u"k", u"default"), u"v");
  }
}

// A store of the first format, written as that version wrote it: TEXT through
// SQLite's UTF-16 conversion, no mark.
TEST_F(SqliteStoreTest, FirstFormatStoresReadAsBeforeAndGainTheMark) {
  const std::vector<String> texts = {
      u"plain", u"árvíztűrő ŐŰ", u"😀", String(u"nul\0inside", 10), u"", u"x\xD800", u"\xFFFF",
  };
  const std::string file = path();
  runSql(file,
         std::string("PRAGMA journal_mode=WAL;") + kFirstFormatTable + "PRAGMA user_version=1;");
  // Each value as SQLite gives it back, which is what the first format read.
  std::vector<std::pair<String, String>> before;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings VALUES ('App', 'Settings', ?, ?)", -1,
                                 &insert, nullptr),
              SQLITE_OK);
    const auto insertRow = [&](const String& k, const String& v) {
      sqlite3_bind_text16(insert, 1, k.data(), static_cast<int>(k.size() * 2), SQLITE_TRANSIENT);
      sqlite3_bind_text16(insert, 2, v.data(), static_cast<int>(v.size() * 2), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const String tag = fromUtf8("k" + std::to_string(i));
      insertRow(tag, texts[i]);
      insertRow(u"t" + texts[i], tag);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &select,
                                 nullptr),
              SQLITE_OK);
    const auto column = [&](int i) {
      const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(select, i));
      return String(text, static_cast<std::size_t>(sqlite3_column_bytes16(select, i)) / 2);
    };
    while (sqlite3_step(select) == SQLITE_ROW) before.emplace_back(column(0), column(1));
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
  ASSERT_EQ(before.size(), 2 * texts.size());
  ASSERT_EQ(headerField(file, kApplicationIdAt), 0u);
  // Listed by units now, not by UTF-8 bytes.
  std::sort(before.begin(), before.end());

  {
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.list(u"App", u"Settings"), before);
    for (const auto& [k, v] : before) {
      // A key SQLite changed on the way in is no longer found by either spelling.
      if (k.find(u'\xFFFD') != String::npos) continue;
      EXPECT_EQ(store.read(u"App", u"Settings", k, u"missing"), v) << toUtf8(k);
    }
    store.save(u"App", u"Settings", u"new", u"value");
  }
  EXPECT_EQ(headerField(file, kApplicationIdAt),
            static_cast<std::uint32_t>(SqliteSettingsStore::kApplicationId));
  EXPECT_EQ(headerField(file, kUserVersionAt), 1u);
  SqliteSettingsStore store(file);
  EXPECT_EQ(store.list(u"App", u"Settings").size(), before.size() + 1);
}

TEST_F(SqliteStoreTest, OtherProgramsDatabasesAreRefusedAndKept) {
  const std::string table = kFirstFormatTable;
  const std::string ours =
      "PRAGMA application_id=" + std::to_string(SqliteSettingsStore::kApplicationId) + ";";
  const struct {
    const char* name;
    std::string script;
    const char* reason = nullptr;
  } cases[] = {
      // Marked as ours, yet not a table this version can use.
      {"our mark on a table with one more column",
       "CREATE TABLE settings (application TEXT NOT NULL, section TEXT NOT NULL,"
       " key TEXT NOT NULL, value TEXT NOT NULL, extra TEXT,"
       " PRIMARY KEY (application, section, key)) WITHOUT ROWID; PRAGMA user_version=1;" +
           ours},
      {"our mark on a settings table of other columns",
       "CREATE TABLE settings (a, b); PRAGMA user_version=1;" + ours},
      {"our mark on another program's table",
       "CREATE TABLE people (name TEXT); PRAGMA user_version=1;" + ours},
      {"our mark beside the table",
       table + "CREATE TABLE other (x); PRAGMA user_version=1;" + ours},
      {"our mark, a later format", table + "PRAGMA user_version=2;" + ours, "later version"},
      {"our mark, a later format's tables",
       "CREATE TABLE settings2 (x); PRAGMA user_version=7;" + ours, "later version"},
      {"another program's table",
       "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('x');"},
      {"another program's WAL database",
       "PRAGMA journal_mode=WAL; CREATE TABLE t (a); INSERT INTO t VALUES (1);"},
      {"another program's mark alone", "PRAGMA application_id=1;"},
      {"a version alone", "PRAGMA user_version=1;"},
      {"the table under another program's mark",
       table + "PRAGMA user_version=1; PRAGMA application_id=1234;"},
      {"the table beside another", table + "CREATE TABLE other (x); PRAGMA user_version=1;"},
      {"the table with an index", table + "CREATE INDEX byValue ON settings (value);"
                                          "PRAGMA user_version=1;"},
      {"the table with one more column",
       "CREATE TABLE settings (application TEXT NOT NULL, section TEXT NOT NULL,"
       " key TEXT NOT NULL, value TEXT NOT NULL, extra TEXT,"
       " PRIMARY KEY (application, section, key)) WITHOUT ROWID; PRAGMA user_version=1;"},
      {"the table with rowids",
       "CREATE TABLE settings (application TEXT NOT NULL, section TEXT NOT NULL,"
       " key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (application, section, key));"
       " PRAGMA user_version=1;"},
      {"the table without a version", table},
      {"the table under another version", table + "PRAGMA user_version=2;"},
      {"a view named settings", "CREATE VIEW settings AS SELECT 1; PRAGMA user_version=1;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + ".sqlite3");
    runSql(file, c.script);
    ASSERT_FALSE(fs::exists(file + "-wal")) << "the other program left its journal";
    expectRefusedUntouched(file, c.reason);
  }
}

// A BLOB of an odd length is no text this store wrote: reading it is an error, and
// nothing else is lost.
TEST_F(SqliteStoreTest, AnOddBlobIsAClearErrorNotAText) {
  {
    SqliteSettingsStore store(path());
    store.save(u"App", u"Settings", u"fine", u"kept");
  }
  runSql(path(), "INSERT INTO settings VALUES ('App', 'Settings', 'odd', x'616263');");
  SqliteSettingsStore store(path());
  for (const auto& [what, call] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"read", [&] { store.read(u"App", u"Settings", u"odd", u""); }},
           {"list", [&] { store.list(u"App", u"Settings"); }},
       }) {
    try {
      call();
      ADD_FAILURE() << what << " did not raise";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 75) << what;
      EXPECT_NE(toUtf8(e.description()).find(path()), std::string::npos) << what;
    }
  }
  EXPECT_EQ(store.read(u"App", u"Settings", u"fine", u""), u"kept");
}

TEST_F(SqliteStoreTest, AnUnwritableLocationGivesAClearError) {
  writeBytes(path("plain-file"), "not a folder");
  const std::string file = path("plain-file") + "/ra_riz/settings.sqlite3";
  SqliteSettingsStore store(file);
  try {
    store.save(u"App", u"Settings", u"k", u"v");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.number() == 75 || e.number() == 76) << e.number();
    EXPECT_NE(toUtf8(e.description()).find(file), std::string::npos) << e.what();
  }
  EXPECT_THROW(store.read(u"App", u"Settings", u"k", u""), Error);
  EXPECT_EQ(readBytes(path("plain-file")), "not a folder");
}

TEST_F(SqliteStoreTest, APathThatIsAFolderGivesAClearError) {
  fs::create_directory(path());
  SqliteSettingsStore store(path());
  try {
    store.read(u"App", u"Settings", u"k", u"");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_NE(toUtf8(e.description()).find(path()), std::string::npos) << e.what();
  }
}

TEST(SqliteStorePath, EnvironmentChoosesTheFile) {
  struct Restore {
    const char* name;
    std::string old;
    bool had;
    explicit Restore(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      if (had) old = std::getenv(n);
    }
    ~Restore() { had ? ::setenv(name, old.c_str(), 1) : ::unsetenv(name); }
  } settings("RA_RIZ_SETTINGS"), xdg("XDG_CONFIG_HOME"), home("HOME");

  ::setenv("HOME", "/home/someone", 1);
  ::unsetenv("RA_RIZ_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SqliteSettingsStore::defaultPath(), "/home/someone/.config/ra_riz/settings.sqlite3");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(SqliteSettingsStore::defaultPath(), "/xdg/ra_riz/settings.sqlite3");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(SqliteSettingsStore::defaultPath(), "/home/someone/.config/ra_riz/settings.sqlite3");
  ::setenv("RA_RIZ_SETTINGS", "/elsewhere/s.db", 1);
  EXPECT_EQ(SqliteSettingsStore::defaultPath(), "/elsewhere/s.db");
}

}  // namespace
}  // namespace ra_riz
