// The SQLite settings store while the process, the file or the locks under it
// change: a fork, another descriptor of the file closed in the host, the file
// deleted or replaced, read-only views of it, names SQLite would read as URIs.
// Every host runs in a child process; what it saved is then read by a new process
// after it has ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/settings_store.h"
#include "ra_riz/testing/sandbox.h"
#include "store_folder.h"

namespace ra_riz {
namespace {

namespace fs = std::filesystem;
using testing::becomeNobody;
using testing::check75;
using testing::errorOf;
using testing::inChild;
using testing::kNobody;

constexpr char16_t kApp[] = u"App";
constexpr char16_t kSection[] = u"Settings";

// What a new process reads under key, or "<none>".
std::string readInNewProcess(const std::string& file, const String& key, bool asNobody = false) {
  return inChild([&] {
    if (asNobody) {
      if (std::string dropped = becomeNobody(); !dropped.empty()) return dropped;
    }
    SqliteSettingsStore store(file);
    return toUtf8(store.read(kApp, kSection, key, u"<none>"));
  });
}

// Saves in a new process, which then closes the store.
std::string saveInNewProcess(const std::string& file, const String& key, const String& value) {
  return inChild([&] {
    SqliteSettingsStore store(file);
    store.save(kApp, kSection, key, value);
    return std::string();
  });
}

// "" when the store reads value under key, else what it read or raised.
std::string expectRead(SqliteSettingsStore& store, const String& key, const String& value) {
  std::string found;
  const std::string error =
      errorOf([&] { found = toUtf8(store.read(kApp, kSection, key, u"<none>")); });
  if (error != "no error") return "read " + toUtf8(key) + ": " + error + "\n";
  if (found != toUtf8(value)) {
    return "read " + toUtf8(key) + ": got [" + found + "], want [" + toUtf8(value) + "]\n";
  }
  return "";
}

std::string expectSave(SqliteSettingsStore& store, const String& key, const String& value) {
  const std::string error = errorOf([&] { store.save(kApp, kSection, key, value); });
  return error == "no error" ? "" : "save " + toUtf8(key) + ": " + error + "\n";
}

// Another process of the user, forked before the host opens the store: a fork of a
// process that has the file open shares its SQLite's account of the locks it holds,
// and is no stranger to it. The body runs when run() is called.
class Stranger {
 public:
  explicit Stranger(std::function<std::string()> body) {
    int go[2];
    int report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      ::close(report[0]);
      char c = 0;
      if (::read(go[0], &c, 1) != 1) ::_exit(0);
      std::string text;
      try {
        text = body();
      } catch (const std::exception& e) {
        text = std::string("the stranger raised: ") + e.what();
      }
      testing::writeAllTo(report[1], text);
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(report[1]);
    go_ = go[1];
    report_ = report[0];
  }
  ~Stranger() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (go_ >= 0) ::close(go_);
    if (report_ >= 0) ::close(report_);
  }
  Stranger(const Stranger&) = delete;
  Stranger& operator=(const Stranger&) = delete;

  // The body's report, once it has ended, or stopped itself (SIGSTOP) to keep what
  // it holds.
  std::string run() {
    if (pid_ <= 0 || ::write(go_, "g", 1) != 1) return "no stranger\n";
    int status = 0;
    if (::waitpid(pid_, &status, WUNTRACED) != pid_) return "lost the stranger\n";
    if (WIFEXITED(status) || WIFSIGNALED(status)) pid_ = -1;
    if (WIFSIGNALED(status))
      return "the stranger died of signal " + std::to_string(WTERMSIG(status));
    ::fcntl(report_, F_SETFL, O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  int report_ = -1;
};

class SqliteStoreLifecycleTest : public testing::StoreFolderTest {};

// --- Fork -----------------------------------------------------------------------

// The store of a host process, destroyed as exit() would destroy a host's global.
SqliteSettingsStore* hostStore = nullptr;

// A host reads, forks and ends, by exit() or by _exit(), and other processes open,
// write and close the store, cutting its shared memory short as a first opener
// does. The child then reads what they wrote and saves: a new process must find the
// child's save, and the child must not die reading what it inherited.
TEST_F(SqliteStoreLifecycleTest, AChildOfAForkWorksOnAfterItsParentEnds) {
  for (const bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "the parent ends by exit()" : "the parent ends by _exit()");
    const std::string file = path(destroyed ? "exit.sqlite3" : "_exit.sqlite3");
    int go[2];
    int report[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      ::close(go[1]);
      ::close(report[0]);
      hostStore = new SqliteSettingsStore(file);
      hostStore->save(kApp, kSection, u"k", u"parent");
      if (hostStore->read(kApp, kSection, u"k", u"") != u"parent") ::_exit(1);
      const pid_t child = ::fork();
      if (child == 0) {
        // Waits until the parent has ended and another process has written.
        char c;
        while (::read(go[0], &c, 1) > 0) {
        }
        std::string text = expectRead(*hostStore, u"other", u"written later");
        text += expectSave(*hostStore, u"child", u"saved");
        text += expectRead(*hostStore, u"child", u"saved");
        text += expectRead(*hostStore, u"k", u"parent");
        delete hostStore;
        testing::writeAllTo(report[1], text + "done");
        ::_exit(0);
      }
      if (destroyed) delete hostStore;
      ::_exit(child > 0 ? 0 : 1);
    }
    ::close(go[0]);
    ::close(report[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readInNewProcess(file, u"k"), "parent");  // opens and closes the store
    EXPECT_EQ(saveInNewProcess(file, u"other", u"written later"), "");
    // As a first opener does: the child's inherited mapping of it must never be read.
    // The last close may have removed it already, leaving nothing to reset.
    if (::truncate((file + "-shm").c_str(), 0) != 0) {
      EXPECT_EQ(errno, ENOENT);
    }
    ::close(go[1]);
    bool late = false;
    EXPECT_EQ(testing::readUntilClosed(report[0], 60, late), "done");
    ::close(report[0]);
    ASSERT_FALSE(late) << "the child did not finish";
    EXPECT_EQ(readInNewProcess(file, u"child"), "saved");
  }
}

// A fork while another thread is inside a call: the child's store must not be
// left locked by a thread the child does not have.
TEST_F(SqliteStoreLifecycleTest, AForkWhileAnotherThreadIsInACallLeavesTheChildAWorkingStore) {
  EXPECT_CHILD_OK(inChild([&] {
    SqliteSettingsStore store(path());
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      for (int i = 0; !stop; ++i) store.save(kApp, kSection, u"busy", fromUtf8(std::to_string(i)));
    });
    std::string report;
    for (int round = 0; round < 20 && report.empty(); ++round) {
      const String key = fromUtf8("fork" + std::to_string(round));
      report = inChild([&] { return expectSave(store, key, u"from the child"); }, 30);
    }
    stop = true;
    writer.join();
    return report;
  }));
  for (int round = 0; round < 20; ++round) {
    SqliteSettingsStore store(path());
    ASSERT_EQ(store.read(kApp, kSection, fromUtf8("fork" + std::to_string(round)), u"<none>"),
              u"from the child");
  }
}

// --- Another descriptor of the file closed in the host ---------------------------

// Closing any descriptor of a file drops every POSIX lock the process holds on it,
// SQLite's included: the library's own file members must not cost the store a save.
TEST_F(SqliteStoreLifecycleTest, TheHostClosingAnotherDescriptorOfTheFileLosesNothing) {
  const struct {
    const char* name;
    void (*close)(const std::string& file, const std::string& dir);
  } cases[] = {
      {"fbCopyFile",
       [](const std::string& file, const std::string& dir) {
         if (!clsMix::create()->fbCopyFile(fromUtf8(file), fromUtf8(dir + "/backup"), false)) {
           throw Error(0, u"", u"the copy failed");
         }
       }},
      {"OpenIt and CloseIt",
       [](const std::string& file, const std::string&) {
         const auto f = clsFile::create();
         if (!f->OpenIt(fromUtf8(file), true)) throw Error(0, u"", u"OpenIt failed");
         f->CloseIt();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + ".sqlite3");
    EXPECT_CHILD_OK(inChild([&] {
      testing::Sandbox sandbox;  // the message box of a failed copy stays quiet
      Stranger first([&] {
        SqliteSettingsStore own(file);
        std::string report = expectRead(own, u"k", u"host");
        return report + expectSave(own, u"first", u"written");
      });
      Stranger second([&] {
        SqliteSettingsStore own(file);
        return expectSave(own, u"second", u"written");
      });
      // Never closed: the host ends as a crash would end it.
      SqliteSettingsStore& store = *new SqliteSettingsStore(file);
      std::string report = expectSave(store, u"k", u"host");
      report += expectRead(store, u"k", u"host");
      report += errorOf([&] { c.close(file, dir_); }) == "no error" ? "" : "closing failed\n";
      report += first.run();
      report += second.run();
      report += expectRead(store, u"first", u"written");
      report += expectRead(store, u"second", u"written");
      report += expectSave(store, u"late", u"saved");
      report += expectRead(store, u"late", u"saved");
      return report;
    }));
    EXPECT_EQ(readInNewProcess(file, u"late"), "saved");
    EXPECT_EQ(readInNewProcess(file, u"second"), "written");
  }
}

// --- The file deleted or replaced ---------------------------------------------------

// Whatever is at the store's path after a save holds that save.
TEST_F(SqliteStoreLifecycleTest, AStoreDeletedOrReplacedWhileInUseSavesIntoTheFileNowThere) {
  const std::string replacement = path("replacement.sqlite3");
  {
    SqliteSettingsStore store(replacement);
    store.save(kApp, kSection, u"theirs", u"from the replacement");
  }
  const struct {
    const char* name;
    void (*change)(const std::string& file, const std::string& replacement);
    const char16_t* theirs;  ///< what the host then reads under "theirs"
  } cases[] = {
      {"the file and its journals deleted",
       [](const std::string& file, const std::string&) {
         for (const char* side : {"", "-wal", "-shm"}) fs::remove(file + side);
       },
       u"<none>"},
      {"the file alone deleted",
       [](const std::string& file, const std::string&) { fs::remove(file); }, u"<none>"},
      {"the folder deleted",
       [](const std::string& file, const std::string&) {
         fs::remove_all(fs::path(file).parent_path());
       },
       u"<none>"},
      {"another store moved over it",
       [](const std::string& file, const std::string& replacement) {
         fs::copy_file(replacement, file + ".new");
         fs::rename(file + ".new", file);
       },
       u"from the replacement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(std::string(c.name) + "/settings.sqlite3");
    EXPECT_CHILD_OK(inChild([&] {
      SqliteSettingsStore store(file);
      std::string report = expectSave(store, u"k", u"before");
      report += expectRead(store, u"k", u"before");
      c.change(file, replacement);
      report += expectSave(store, u"after", u"saved");
      report += expectRead(store, u"after", u"saved");
      report += expectRead(store, u"theirs", c.theirs);
      return report;
    }));
    EXPECT_EQ(readInNewProcess(file, u"after"), "saved");
    EXPECT_EQ(readInNewProcess(file, u"theirs"), toUtf8(c.theirs));
  }
}

// --- Read-only views ------------------------------------------------------------------

// The folder seen read-only at view through a bind mount, in a mount namespace of the
// calling process's own; "skip: ..." where that is not allowed.
std::string bindReadOnly(const std::string& folder, const std::string& view) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
    return std::string("skip: no mount namespace here: ") + std::strerror(errno);
  }
  if (::mount(folder.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, view.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return std::string("skip: cannot bind a read-only view here: ") + std::strerror(errno);
  }
  return "";
}

// Through a read-only view the store is read; what another process saves through a
// writable path is read next, whether that process has closed the store or not.
TEST_F(SqliteStoreLifecycleTest, AReadOnlyViewSeesWhatOthersSaveThroughAWritablePath) {
  const std::string folder = path("rw");
  const std::string view = path("ro");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(view.c_str(), 0700), 0);
  {
    SqliteSettingsStore store(folder + "/settings.sqlite3");
    store.save(kApp, kSection, u"k", u"first");
  }
  EXPECT_CHILD_OK(inChild([&] {
    if (std::string bound = bindReadOnly(folder, view); !bound.empty()) return bound;
    const std::string writable = folder + "/settings.sqlite3";
    Stranger closing([&] {
      SqliteSettingsStore own(writable);
      return expectSave(own, u"k", u"closed since");
    });
    // This one keeps the store open, its journal beside the file.
    Stranger open([&] {
      SqliteSettingsStore own(writable);
      std::string report = expectSave(own, u"k", u"still open");
      if (!report.empty()) return report;
      ::raise(SIGSTOP);
      return std::string();
    });
    SqliteSettingsStore store(view + "/settings.sqlite3", std::chrono::milliseconds(300));
    std::string report = expectRead(store, u"k", u"first");
    report += closing.run();
    report += expectRead(store, u"k", u"closed since");
    report += open.run();
    report += expectRead(store, u"k", u"still open");
    report +=
        check75("save", errorOf([&] { store.save(kApp, kSection, u"k", u"mine"); }), {"read-only"});
    return report;
  }));
}

// Gives a path to nobody, so that a child dropped to nobody meets its mode (root
// would not).
void giveToNobody(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file or a folder made read-only and then writable again: it is read while it
// is read-only, and written once it is writable, by a store opened before or after,
// whatever journals a reader of the read-only file left.
TEST_F(SqliteStoreLifecycleTest, AStoreMadeWritableAgainIsWritableAgain) {
  ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);  // nobody passes through
  const struct {
    const char* name;
    bool folder;       ///< the folder is made read-only, else the file
    bool oldJournals;  ///< a read-only SQLite connection leaves its journals, as readers did
  } cases[] = {
      {"a file at 0400", false, false},
      {"a file at 0400 with the journals a reader left", false, true},
      {"a folder at 0500", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = path(c.name);
    const std::string file = folder + "/settings.sqlite3";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    giveToNobody(folder);
    EXPECT_CHILD_OK(inChild([&] {
      if (std::string dropped = becomeNobody(); !dropped.empty()) return dropped;
      const std::string locked = c.folder ? folder : file;
      const mode_t readOnly = c.folder ? 0500 : 0400;
      const mode_t writable = c.folder ? 0700 : 0600;
      {
        SqliteSettingsStore store(file);
        store.save(kApp, kSection, u"k", u"first");
      }
      if (::chmod(locked.c_str(), readOnly) != 0) return std::string("cannot chmod");
      if (c.oldJournals) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (!fs::exists(file + "-shm")) return std::string("skip: SQLite left no journal");
      }
      std::string report;
      SqliteSettingsStore before(file, std::chrono::milliseconds(300));
      report += expectRead(before, u"k", u"first");
      report +=
          check75("save while read-only",
                  errorOf([&] { before.save(kApp, kSection, u"k", u"refused"); }), {"read-only"});
      {
        SqliteSettingsStore reader(file);
        report += expectRead(reader, u"k", u"first");
      }
      if (::chmod(locked.c_str(), writable) != 0) return std::string("cannot chmod back");
      report += expectSave(before, u"k", u"by the store opened before");
      {
        SqliteSettingsStore after(file, std::chrono::milliseconds(300));
        report += expectRead(after, u"k", u"by the store opened before");
        report += expectSave(after, u"later", u"by a store opened after");
      }
      return report;
    }));
    EXPECT_EQ(readInNewProcess(file, u"k", true), "by the store opened before");
    EXPECT_EQ(readInNewProcess(file, u"later", true), "by a store opened after");
    for (const char* side : {"-wal", "-shm"}) {
      if (fs::exists(file + side)) {
        EXPECT_EQ(modeOf(file + side), 0600u) << side;
      }
    }
  }
}

// --- Names ------------------------------------------------------------------------------

// A name SQLite would read as a URI names a file like any other: the store keeps
// its values in exactly that file, and nowhere else.
TEST_F(SqliteStoreLifecycleTest, NamesThatLookLikeUrisAreFileNames) {
  const std::vector<std::string> names = {
      "file:settings.sqlite3",
      "file:memory.sqlite3?mode=memory",
      "file:other.sqlite3?immutable=1&vfs=unix-none",
      dir_ + "/file:absolute.sqlite3?mode=memory#part%41",
      ":memory:",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto before = [&] {
      std::set<std::string> found;
      for (const auto& entry : fs::directory_iterator(dir_)) {
        found.insert(entry.path().filename().string());
      }
      return found;
    };
    const std::set<std::string> existing = before();
    // A relative name is taken in the working folder, which the child sets.
    EXPECT_CHILD_OK(inChild([&] {
      if (::chdir(dir_.c_str()) != 0) return std::string("cannot chdir");
      SqliteSettingsStore store(name);
      std::string report = expectSave(store, u"k", u"kept");
      return report + expectRead(store, u"k", u"kept");
    }));
    const std::string file = name[0] == '/' ? name : dir_ + "/" + name;
    ASSERT_TRUE(fs::exists(file)) << "the store is not where it was named";
    EXPECT_EQ(readInNewProcess(file, u"k"), "kept");
    std::set<std::string> added = before();
    for (const auto& old : existing) added.erase(old);
    EXPECT_EQ(added, std::set<std::string>{fs::path(file).filename().string()});
  }
}

// --- The read cache ---------------------------------------------------------------------

// The heap this process has in use now. Zero where the allocator does not say (a
// sanitizer's).
std::size_t heapInUse() { return mallinfo2().uordblks; }

// Reads of large keys, missing or present, and of many small ones keep the memory
// the store holds small, whatever the count of entries.
TEST_F(SqliteStoreLifecycleTest, TheReadCacheStaysSmallInBytes) {
  if (heapInUse() == 0) GTEST_SKIP() << "the allocator does not tell its heap in use";
  constexpr std::size_t kBound = 16u << 20;
  SqliteSettingsStore store(path());
  const String big(20000, u'v');
  for (int i = 0; i < 200; ++i)
    store.save(kApp, kSection, fromUtf8("big" + std::to_string(i)), big);
  store.read(kApp, kSection, u"warm", u"");
  const struct {
    const char* name;
    int reads;
    String (*key)(int);
  } cases[] = {
      {"missing keys of 100,000 units", 1000,
       [](int i) { return fromUtf8(std::to_string(i)) + String(100000, u'k'); }},
      {"values of 20,000 units", 200, [](int i) { return fromUtf8("big" + std::to_string(i)); }},
      {"many small keys", 100000, [](int i) { return fromUtf8("small" + std::to_string(i)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t start = heapInUse();
    for (int i = 0; i < c.reads; ++i) store.read(kApp, kSection, c.key(i), u"");
    const std::size_t now = heapInUse();
    EXPECT_LT(now > start ? now - start : 0, kBound) << "bytes kept after " << c.reads << " reads";
  }
  // Still served right.
  EXPECT_EQ(store.read(kApp, kSection, u"big7", u""), big);
  EXPECT_EQ(store.read(kApp, kSection, u"small7", u"none"), u"none");
}

}  // namespace
}  // namespace ra_riz
