// The SQLite settings store on real files, one fresh folder per test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/settings_store.h"
#include "ra_riz/platform/utf.h"

namespace ra_riz {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file with bytes, in binary mode.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each child and index its own key, e.g. child 2, index 15 gives "k2_15".
String key(int child, int index) {
  return fromUtf8("k" + std::to_string(child) + "_" + std::to_string(index));
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX and creates a fresh folder, so tests never share files. TearDown
  // removes the folder with all its contents.
  void SetUp() override {
    char pattern[] = "/tmp/ra_riz_store_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name = "settings.sqlite3") const { return dir_ + "/" + name; }

  // Forks a child that runs body in a store of its own; the child's exit code is 0
  // only when body raised nothing.
  template <typename Body>
  pid_t spawn(const std::string& file, Body body, const int* startPipe = nullptr) {
    // The child closes its write end, so its read loop ends only when every other write end, the
    // parent's last, is closed. This makes the pipe a start barrier.
    const pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        if (startPipe != nullptr) {
          // Released when the parent closes its end of the pipe.
          ::close(startPipe[1]);
          char c;
          // Reads until end of file (0) or an error (-1).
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
    // Only the parent reaches this line. The child leaves through _exit, which skips atexit
    // handlers and the flushing of stdio buffers inherited from the parent.
    return pid;
  }

  // Returns the child's exit code, or -1 when waitpid fails or the child did not exit normally,
  // e.g. it was killed by a signal.
  static int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // Every operation raises 75 naming the file, and the file keeps its bytes.
  void expectRefusedUntouched(const std::string& file) {
    // The bytes are taken before the store opens the file, so any write made while refusing shows
    // up in the final comparison.
    const std::string before = readBytes(file);
    SqliteSettingsStore store(file);
    const auto expectError = [&](const char* what, auto call) {
      try {
        call();
        ADD_FAILURE() << what << " did not raise";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 75) << what;
        EXPECT_NE(toUtf8(e.description()).find(file), std::string::npos)
            << what << ": " << toUtf8(e.description());
      }
    };
    expectError("read", [&] { store.read(u"App", u"Settings", u"k10", u"default"); });
    expectError("save", [&] { store.save(u"App", u"Settings", u"new", u"value"); });
    expectError("list", [&] { store.list(u"App", u"Settings"); });
    // The second read checks that a failed save did not leave the store able to read the damaged
    // file.
    expectError("read again", [&] { store.read(u"App", u"Settings", u"k10", u"default"); });
    EXPECT_EQ(readBytes(file), before) << "the damaged file was changed";
  }

  std::string dir_;
};

// Quotes, SQL-like text, line breaks, a NUL and 5000 units all come back exactly after the store
// is closed and reopened. Every key is "key;" plus its value, so the ten keys are distinct and
// list must give ten pairs.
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

// The address is the exact title, section and key: case or a trailing space changes it, and saving
// again overwrites. list gives only the pairs of the asked section, here "Key" then "key".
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

// A write through one store is seen at once by another store on the same file.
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

// Six children each write 200 keys, 1200 in all, each with the value c*1000+i (child 3, key 7
// gives "3007"), and every one must be readable afterwards.
TEST_F(SqliteStoreTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kChildren = 6;
  constexpr int kKeys = 200;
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
  // The parent has closed both pipe ends above, which releases all children at once.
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

// Opening the store and reading a missing key already gives the default. After the save, both new
// folders have exactly mode 0700, with no extra permission or special bits.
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

TEST_F(SqliteStoreTest, RandomBytesAreRefusedAndKept) {
  // The fixed seed gives the same 8192 bytes on every run.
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

// Four hundred values of 200 units make the file larger than 16384 bytes.
TEST_F(SqliteStoreTest, ATruncatedStoreIsRefusedAndKept) {
  {
    SqliteSettingsStore store(path("whole.sqlite3"));
    for (int i = 0; i < 400; ++i) {
      store.save(u"App", u"Settings", key(1, i), String(200, static_cast<char16_t>(u'a' + i % 26)));
    }
  }
  // Fails if a non-empty write-ahead log remains, since cutting the main file would then not be
  // cutting all the data.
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

// The path runs through a regular file, so the folders cannot be created. Saving raises 75 or 76
// naming the file, reading raises too, and the plain file keeps its bytes.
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

// A folder in place of the file makes the read raise 75 naming the path.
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

// defaultPath prefers RA_RIZ_SETTINGS, then an absolute XDG_CONFIG_HOME followed by
// "/ra_riz/settings.sqlite3", and otherwise HOME followed by "/.config/ra_riz/settings.sqlite3".
TEST(SqliteStorePath, EnvironmentChoosesTheFile) {
  struct Restore {
    const char* name;
    std::string old;
    bool had;
    // The old value is copied into a string because later setenv calls may invalidate the pointer
    // getenv returned. had records whether the variable existed at all.
    explicit Restore(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      if (had) old = std::getenv(n);
    }
    // Each variable is set back or removed when the test ends, so it does not leak into later
    // tests.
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
