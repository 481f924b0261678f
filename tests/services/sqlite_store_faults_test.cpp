// The SQLite settings store under faults of its surroundings: another process's
// lock, a folder or a file it must not trust, a file it may not write, a full disk.
// Whatever could hang or crash runs in a child process killed after a bound.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/settings_store.h"
#include "store_folder.h"

namespace ra_riz {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::becomeNobody;
using testing::check75;
using testing::errorOf;
using testing::has;
using testing::inChild;
using testing::kNobody;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, because
// the iterator over a failed stream is already at its end.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
// permission, setuid, setgid and sticky bits. A missing path gives 0, which never equals the 0600
// or 0700 the tests expect.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Puts environment variables back as they were.
class Environment {
 public:
  // Records each of the three variables as present or absent. A variable set to an empty string is
  // recorded as present, so it is put back as empty rather than removed.
  Environment() {
    for (const char* name : {"RA_RIZ_SETTINGS", "XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
  }
  // Overwrites a variable that was present and unsets one that was absent, so a test that sets a
  // variable it found unset leaves nothing behind.
  ~Environment() {
    for (const auto& [name, had, value] : saved_) {
      had ? ::setenv(name, value.c_str(), 1) : ::unsetenv(name);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // The name points at a string literal from the constructor's list, so it stays valid for the
  // object's whole life.
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

// Another process holding the database under a lock until it is destroyed.
class LockHolder {
 public:
  // The child opens the file, runs the SQL and reports 'y' or 'e' through the pipe. The parent
  // blocks on that byte. If the pipe or the fork fails, pid_ stays at or returns to -1 and
  // holding_ stays false, so ASSERT_TRUE(holding()) stops the test.
  LockHolder(const std::string& file, const std::string& sql) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      sqlite3* db = nullptr;
      // Starts as 'e' so that a failed open or statement still unblocks the parent, with a
      // refusal.
      char answer = 'e';
      if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
          sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        answer = 'y';
      }
      // _exit keeps the forked copy from running the test binary's teardown if the parent is gone.
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      // Nothing commits or closes the connection, so an open transaction and its locks last until
      // release() sends SIGKILL.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // A child that dies before writing closes the pipe, so read returns 0 and holding_ is false.
    holding_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }
  // A killed process's locks go with it.
  void release() {
    // Once pid_ is -1, later calls and the destructor do nothing, so release() may be called
    // before destruction.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

// path() and dir_ come from StoreFolderTest. Here path() with no argument names the store file,
// and path(name) names an entry in the test folder.
class SqliteStoreFaultTest : public testing::StoreFolderTest {};

// --- Another process's lock -------------------------------------------------

constexpr milliseconds kShortWait{300};

// The store is written and closed before the holder starts, so the holder's exclusive transaction
// is the only lock. Its uncommitted row is lost when the holder is killed, and the reopened store
// must still read "before". That shows the refused save changed nothing.
TEST_F(SqliteStoreFaultTest, AWriteLockHeldElsewhereEndsInABusyErrorAfterTheWait) {
  {
    SqliteSettingsStore store(path());
    store.save(u"App", u"Settings", u"k", u"before");
  }
  // The row goes to section 'S', so it could never change the value read under "Settings".
  LockHolder holder(path(), "BEGIN EXCLUSIVE; INSERT INTO settings VALUES ('App', 'S', 'x', 'y');");
  ASSERT_TRUE(holder.holding());
  // The store runs in a child, so a save that hangs instead of failing is cut off rather than
  // stopping the whole test run.
  EXPECT_CHILD_OK(inChild([&] {
    std::string report;
    SqliteSettingsStore store(path(), kShortWait);
    // Readers go on beside a writer in WAL mode.
    if (store.read(u"App", u"Settings", u"k", u"") != u"before") report += "read failed\n";
    const auto start = steady_clock::now();
    const std::string error = errorOf([&] { store.save(u"App", u"Settings", u"k", u"after"); });
    // A save that fails sooner than 300 ms did not wait out the busy timeout given to the
    // constructor.
    if (steady_clock::now() - start < kShortWait) report += "gave up before the wait was over\n";
    report += check75("save", error, {path(), "busy", "locked by another process"});
    return report;
  }));
  holder.release();
  SqliteSettingsStore store(path());
  EXPECT_EQ(store.read(u"App", u"Settings", u"k", u""), u"before");
}

// Before a store is in WAL mode, a lock held elsewhere stops readers too, and each
// set-up step would have waited on its own.
TEST_F(SqliteStoreFaultTest, AFileLockedElsewhereWhileOpeningEndsInABusyError) {
  // Builds a settings table with user_version 1 and one row, so "first.sqlite3" has content and a
  // version while "empty.sqlite3" has neither.
  const std::string table =
      "CREATE TABLE settings ("
      " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
      " value TEXT NOT NULL, PRIMARY KEY (application, section, key)) WITHOUT ROWID;"
      "PRAGMA user_version=1; INSERT INTO settings VALUES ('App', 'Settings', 'k', 'first');";
  const struct {
    const char* name;
    std::string script;
  } files[] = {{"empty.sqlite3", ""}, {"first.sqlite3", table}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string file = path(f.name);
    // The holder first runs the file's script, which is empty for the empty file. It then opens an
    // exclusive transaction whose CREATE TABLE is never committed.
    LockHolder holder(file, f.script + "BEGIN EXCLUSIVE; CREATE TABLE held (x);");
    ASSERT_TRUE(holder.holding());
    EXPECT_CHILD_OK(inChild([&] {
      std::string report;
      SqliteSettingsStore store(file, kShortWait);
      const auto start = steady_clock::now();
      // The clock starts before the read, so the read alone must have waited at least kShortWait
      // before it failed.
      report += check75("read", errorOf([&] { store.read(u"App", u"Settings", u"k", u""); }),
                        {file, "busy"});
      if (steady_clock::now() - start < kShortWait) report += "gave up before the wait was over\n";
      report += check75("save", errorOf([&] { store.save(u"App", u"Settings", u"k", u"v"); }),
                        {file, "busy"});
      return report;
    }));
    holder.release();
    // The same kind of store, once the lock is gone, works as if nothing happened.
    SqliteSettingsStore store(file, kShortWait);
    store.save(u"App", u"Settings", u"k2", u"v2");
    EXPECT_EQ(store.read(u"App", u"Settings", u"k2", u""), u"v2");
  }
}

// --- A table changed under an open store ------------------------------------

TEST_F(SqliteStoreFaultTest, ATableReplacedWhileTheStoreIsOpenGivesErrorsNotACrash) {
  // Runs in a child, so a crash inside the store is reported as a failed child, not as a dead test
  // binary.
  EXPECT_CHILD_OK(inChild([&] {
    std::string report;
    SqliteSettingsStore store(path());
    // This save runs on the store's own connection before the table is changed.
    store.save(u"App", u"Settings", u"k", u"v");
    sqlite3* other = nullptr;
    // A second connection in the same process replaces the table with one that has only columns a
    // and b, so the store's queries no longer fit its schema.
    if (sqlite3_open(path().c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "DROP TABLE settings; CREATE TABLE settings (a, b);", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
      return std::string("cannot change the table");
    }
    sqlite3_close(other);
    // The write was prepared before; the listing never was, and now cannot be.
    report +=
        check75("save", errorOf([&] { store.save(u"App", u"Settings", u"k", u"w"); }), {path()});
    report += check75("list", errorOf([&] { store.list(u"App", u"Settings"); }), {path()});
    report +=
        check75("read", errorOf([&] { store.read(u"App", u"Settings", u"k", u""); }), {path()});
    return report;
  }));
}

// --- Where the store lives ------------------------------------------------------

TEST(SqliteStoreHome, WithoutHomeThePasswordDatabaseGivesIt) {
  Environment environment;
  ::unsetenv("RA_RIZ_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  // The entry for the effective user gives the home folder the store should fall back on once HOME
  // is unusable.
  const passwd* entry = ::getpwuid(::geteuid());
  ASSERT_NE(entry, nullptr) << "this user has no entry in the password database";
  const std::string expected = std::string(entry->pw_dir) + "/.config/ra_riz/settings.sqlite3";
  ::unsetenv("HOME");
  EXPECT_EQ(SqliteSettingsStore::defaultPath(), expected);
  // An empty HOME and a relative HOME must both be passed over in favour of the password database.
  for (const char* home : {"", "relative/home"}) {
    ::setenv("HOME", home, 1);
    EXPECT_EQ(SqliteSettingsStore::defaultPath(), expected) << "HOME=" << home;
  }
}

TEST(SqliteStoreHome, WithNoHomeAnywhereTheStoreIsAnErrorNotTheWorkingFolder) {
  // Only root can switch to a user id that has no password entry.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user without an entry";
  // The search starts at 54321 and counts up to the first id with no password entry.
  uid_t stranger = 54321;
  while (::getpwuid(stranger) != nullptr) ++stranger;
  EXPECT_CHILD_OK(inChild([&] {
    // The supplementary groups and the group are dropped before the user, since once setuid leaves
    // root the process can no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0) {
      return std::string("skip: cannot become user ") + std::to_string(stranger);
    }
    ::unsetenv("RA_RIZ_SETTINGS");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    const std::string error = errorOf([] { SqliteSettingsStore::defaultPath(); });
    // rfind with position 0 is a prefix test, so the error must begin with "76: " and also mention
    // the missing home.
    if (error.rfind("76: ", 0) != 0 || !has(error, "no home folder")) {
      return "want error 76 saying there is no home folder, got " + error;
    }
    return std::string();
  }));
}

// The folder the store finds must be the user's own and writable by no one else;
// nothing is created in a folder that is refused.
TEST_F(SqliteStoreFaultTest, AStoreFolderOthersCouldWriteIsRefused) {
  Environment environment;
  ::unsetenv("RA_RIZ_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  const struct {
    const char* name;
    mode_t mode;
    bool nobodyOwns;
    const char* why;
  } cases[] = {
      {"writable by all", 0777, false, "writable by others"},
      {"writable by the group", 0770, false, "writable by others"},
      {"another user's", 0700, true, "belongs to another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = path(c.name);
    const std::string folder = home + "/.config/ra_riz";
    fs::create_directories(folder);
    // chmod runs after create_directories, so the umask cannot change the mode under test.
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    // Giving the folder to nobody needs root. Without it, only this case is skipped, with a
    // printed note, and the loop goes on.
    if (c.nobodyOwns && ::chown(folder.c_str(), kNobody, kNobody) != 0) {
      std::printf("[ SKIPPED  ] %s: cannot give a folder to nobody here\n", c.name);
      continue;
    }
    ::setenv("HOME", home.c_str(), 1);
    // Built with no path, so the location comes from HOME. The constructor itself raises nothing
    // here; the refusal must come from each read and save.
    SqliteSettingsStore store;
    EXPECT_EQ(store.path(), folder + "/settings.sqlite3");
    for (const auto& [what, call] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"read", [&] { store.read(u"App", u"Settings", u"k", u""); }},
             {"save", [&] { store.save(u"App", u"Settings", u"k", u"v"); }},
         }) {
      EXPECT_EQ(check75(what, errorOf(call), {folder, c.why}), "");
    }
    // An empty folder shows that no database or journal was created before the refusal.
    EXPECT_TRUE(fs::is_empty(folder)) << "something was created in the refused folder";
    // An unchanged mode shows that the store did not chmod the folder to make it pass.
    EXPECT_EQ(modeOf(folder), c.mode) << "the folder was changed";
  }
}

TEST_F(SqliteStoreFaultTest, OnlyTheFoldersTheStoreCreatesAreMadeUserOnly) {
  Environment environment;
  ::unsetenv("RA_RIZ_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  const std::string home = path("home");
  fs::create_directories(home + "/.config");
  // This existing parent is set to 0755 explicitly. The store must leave it so and give 0700 only
  // to the ra_riz folder it creates itself.
  ASSERT_EQ(::chmod((home + "/.config").c_str(), 0755), 0);
  ::setenv("HOME", home.c_str(), 1);
  SqliteSettingsStore store;
  store.save(u"App", u"Settings", u"k", u"v");
  EXPECT_EQ(modeOf(home + "/.config"), 0755u);
  EXPECT_EQ(modeOf(home + "/.config/ra_riz"), 0700u);
}

// The file the store opens is a regular file reached without a link; anything
// else is refused with nothing created beside it and nothing read through it.
TEST_F(SqliteStoreFaultTest, TheStoreFileIsNeverALinkOrAnythingButAFile) {
  {
    SqliteSettingsStore target(path("target.sqlite3"));
    target.save(u"App", u"Settings", u"k", u"the target's");
  }
  std::ofstream(path("text")) << "not a store\n";
  // Opening a named pipe for reading can block while no writer exists. That is one reason each
  // case runs in a child, with 30 passed to inChild.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string file;
    std::string kind;
  } cases[] = {
      {"a link to a store", path("link-to-store"), "symbolic link"},
      {"a link to a text", path("link-to-text"), "symbolic link"},
      {"a link to nothing", path("link-to-nothing"), "symbolic link"},
      {"a named pipe", path("fifo"), "named pipe"},
      {"a folder", path("folder"), "folder"},
      {"/dev/null", "/dev/null", "device"},
  };
  fs::create_symlink(path("target.sqlite3"), path("link-to-store"));
  fs::create_symlink(path("text"), path("link-to-text"));
  fs::create_symlink(path("nothing"), path("link-to-nothing"));
  fs::create_directory(path("folder"));
  // Collects every name in the file's folder that begins with the file's name. That covers any
  // -wal, -shm or -journal companion. For /dev/null it scans /dev for names starting with "null".
  const auto beside = [&](const std::string& file) {
    std::set<std::string> found;
    const fs::path folder = fs::path(file).parent_path();
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(fs::path(file).filename().string(), 0) == 0) found.insert(name);
    }
    return found;
  };
  // Taken before any case runs, so a write through the link to the store would show at the end.
  const std::string storeBytes = readBytes(path("target.sqlite3"));
  Environment environment;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = beside(c.file);
    ::setenv("RA_RIZ_SETTINGS", c.file.c_str(), 1);
    EXPECT_CHILD_OK(inChild(
        [&] {
          SqliteSettingsStore store;
          std::string report;
          report += check75("read", errorOf([&] { store.read(u"App", u"Settings", u"k", u""); }),
                            {c.file, c.kind});
          report += check75("save", errorOf([&] { store.save(u"App", u"Settings", u"k", u"v"); }),
                            {c.file, c.kind});
          return report;
        },
        30));
    EXPECT_EQ(beside(c.file), before) << "files were created beside it";
  }
  // The dangling link's target must still not exist, so nothing was created through the link.
  EXPECT_FALSE(fs::exists(path("nothing")));
  EXPECT_TRUE(readBytes(path("target.sqlite3")) == storeBytes) << "the target was changed";
  EXPECT_EQ(readBytes(path("text")), "not a store\n");
}

// --- File modes -----------------------------------------------------------------

TEST_F(SqliteStoreFaultTest, TheStoreAndItsJournalsAreTheUsersAlone) {
  // Nothing is left to the umask.
  const mode_t umask = ::umask(0);
  {
    // The "new" folder does not exist yet, so the store creates both the folder and the file under
    // a umask of 0.
    SqliteSettingsStore store(path("new/settings.sqlite3"));
    store.save(u"App", u"Settings", u"k", u"v");
    // Checked while the store is still open, which is when the -wal and -shm files exist.
    for (const char* side : {"", "-wal", "-shm"}) {
      const std::string file = path("new/settings.sqlite3") + side;
      ASSERT_TRUE(fs::exists(file)) << file;
      EXPECT_EQ(modeOf(file), 0600u) << file;
    }
    EXPECT_EQ(modeOf(path("new")), 0700u);
  }
  ::umask(umask);
  // After the store is closed, the first entry listed in "new" must be the store file itself.
  EXPECT_EQ(fs::directory_iterator(path("new"))->path().filename(), "settings.sqlite3")
      << "a temporary file was left beside the store";
}

// --- A store that cannot be written ---------------------------------------------

// Gives folder and file to nobody, so that a child dropped to nobody meets the file's
// own mode (root would not).
void giveToNobody(const std::string& path) {
  // Only root can chown. Without root, the ownership is left unchanged.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

TEST_F(SqliteStoreFaultTest, AFileTheUserMayOnlyReadIsReadAndRefusesWrites) {
  const std::string folder = path("ro");
  // The test folder at 0711 lets nobody pass through to "ro" without being able to list the test
  // folder.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);  // nobody passes through
  {
    SqliteSettingsStore store(folder + "/store.sqlite3");
    store.save(u"App", u"Settings", u"k", u"kept");
  }
  std::ofstream(folder + "/empty.sqlite3").close();
  {
    sqlite3* db = nullptr;
    // This file is built by SQLite directly, never by the store, so it has the table but has never
    // been opened through the store.
    ASSERT_EQ(sqlite3_open((folder + "/first.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE settings ("
                           " application TEXT NOT NULL, section TEXT NOT NULL, key TEXT NOT NULL,"
                           " value TEXT NOT NULL, PRIMARY KEY (application, section, key))"
                           " WITHOUT ROWID; PRAGMA user_version=1;"
                           " INSERT INTO settings VALUES ('App', 'Settings', 'k', 'kept');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // The folder belongs to nobody while each file is made 0444, so the dropped child meets the
  // file's own read-only mode.
  giveToNobody(folder);
  const struct {
    const char* name;
    const char16_t* value;
  } files[] = {{"store.sqlite3", u"kept"}, {"empty.sqlite3", u"none"}, {"first.sqlite3", u"kept"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string file = folder + "/" + f.name;
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    giveToNobody(file);
    const std::string before = readBytes(file);
    EXPECT_CHILD_OK(inChild([&] {
      if (std::string dropped = becomeNobody(); !dropped.empty()) return dropped;
      std::string report;
      SqliteSettingsStore store(file, kShortWait);
      // Two rounds check that a refused save leaves the store able to read, and to refuse again,
      // afterwards.
      for (int round = 0; round < 2; ++round) {
        const std::string read = errorOf([&] {
          if (store.read(u"App", u"Settings", u"k", u"none") != f.value) {
            throw Error(0, u"", u"wrong value");
          }
          if (store.list(u"App", u"Settings").size() != (f.value == String(u"none") ? 0u : 1u)) {
            throw Error(0, u"", u"wrong listing");
          }
        });
        // errorOf returns "no error" when its body threw nothing; anything else is reported as a
        // failed read.
        if (read != "no error") report += "read: " + read + "\n";
        const std::string write = errorOf([&] { store.save(u"App", u"Settings", u"k", u"new"); });
        report += check75("save", write, {file, "read-only"});
        // A file that reads correctly must not be reported as unreadable just because writes are
        // refused.
        if (has(write, "not a readable")) report += "a healthy file called unreadable\n";
      }
      return report;
    }));
    // The file's bytes must be unchanged after both rounds of refused saves.
    EXPECT_EQ(readBytes(file), before);
  }
}

// Mounts a small tmpfs of our own in a mount namespace of the child's own, so
// that nothing outlives the child; "skip: ..." where mounting is not allowed.
std::string mountScratch(const std::string& at, const char* size) {
  // The new mount namespace is made recursively private, so the tmpfs mounted next does not spread
  // to the parent's namespace and ends with the child.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
    return std::string("skip: no mount namespace here: ") + std::strerror(errno);
  }
  // With mode=0700, the tmpfs root is open only to the process's own user.
  const std::string options = std::string("size=") + size + ",mode=0700";
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("skip: cannot mount a tmpfs here: ") + std::strerror(errno);
  }
  // An empty string means the tmpfs is mounted. Any other result begins with "skip: ", which the
  // callers return unchanged.
  return "";
}

TEST_F(SqliteStoreFaultTest, AStoreOnAReadOnlyFileSystemIsReadAndRefusesWrites) {
  const std::string at = path("mnt");
  ASSERT_EQ(::mkdir(at.c_str(), 0700), 0);
  EXPECT_CHILD_OK(inChild([&] {
    if (std::string mounted = mountScratch(at, "1m"); !mounted.empty()) return mounted;
    const std::string file = at + "/settings.sqlite3";
    {
      // The store is created and written while the tmpfs is still writable, and closed before the
      // remount.
      SqliteSettingsStore store(file);
      store.save(u"App", u"Settings", u"k", u"kept");
    }
    // The remount keeps the same size and mode and only adds MS_RDONLY, so the existing file stays
    // readable.
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m,mode=0700") != 0) {
      return std::string("skip: cannot remount read-only: ") + std::strerror(errno);
    }
    std::string report;
    SqliteSettingsStore store(file, kShortWait);
    const std::string read = errorOf([&] {
      if (store.read(u"App", u"Settings", u"k", u"") != u"kept") throw Error(0, u"", u"wrong");
    });
    if (read != "no error") report += "read: " + read + "\n";
    const std::string write = errorOf([&] { store.save(u"App", u"Settings", u"k", u"new"); });
    report += check75("save", write, {file, "read-only"});
    return report;
  }));
}

TEST_F(SqliteStoreFaultTest, AFullDiskFailsWritesClearlyAndLosesNothing) {
  const std::string at = path("mnt");
  ASSERT_EQ(::mkdir(at.c_str(), 0700), 0);
  EXPECT_CHILD_OK(inChild([&] {
    if (std::string mounted = mountScratch(at, "256k"); !mounted.empty()) return mounted;
    const std::string file = at + "/settings.sqlite3";
    std::string report;
    SqliteSettingsStore store(file, kShortWait);
    // This first save lands while the 256 KiB tmpfs still has room, so there is something that
    // must survive.
    store.save(u"App", u"Settings", u"k", u"kept");
    // Fill what is left.
    {
      // The filler is written in 4096-byte blocks until write returns 0 or -1 on a full disk. If
      // the open fails, fd is -1 and the first write ends the loop.
      const int fd = ::open((at + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      const std::string block(4096, 'x');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    // 100,000 UTF-16 units of 'b' cannot fit in what the filler left.
    const String big(100000, u'b');
    const std::string write = errorOf([&] { store.save(u"App", u"Settings", u"big", big); });
    report += check75("save", write, {file, "disk is full"});
    const std::string read = errorOf([&] {
      if (store.read(u"App", u"Settings", u"k", u"") != u"kept") throw Error(0, u"", u"lost");
      // The listing must still hold exactly one entry, "k", so the failed save left no partial
      // "big" row.
      if (store.list(u"App", u"Settings").size() != 1) throw Error(0, u"", u"listing changed");
    });
    if (read != "no error") report += "read on a full disk: " + read + "\n";
    // With room again the store carries on.
    ::unlink((at + "/filler").c_str());
    const std::string again = errorOf([&] {
      store.save(u"App", u"Settings", u"big", big);
      // Reading "big" back in full shows that the failed save left nothing behind that stops the
      // store from writing the same large value once there is room.
      if (store.read(u"App", u"Settings", u"big", u"") != big) throw Error(0, u"", u"not kept");
      if (store.read(u"App", u"Settings", u"k", u"") != u"kept") throw Error(0, u"", u"lost");
    });
    if (again != "no error") report += "with room again: " + again + "\n";
    return report;
  }));
}

}  // namespace
}  // namespace ra_riz
