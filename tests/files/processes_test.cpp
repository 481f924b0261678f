/*
 * Tests the process-related members of clsMix: SafeCreateObject over the class registry,
 * CreateGUID with guidText, splitCommandLine, and fShellAndWait launching real programs. The
 * launch tests read /proc to count this process's children, its zombies and its open descriptors.
 * They poll with eventually, because programs end and are reaped asynchronously. The limit tests
 * fork a child that switches to user nobody when running as root and sets RLIMIT_NPROC, so the
 * limit, or a crash, affects only that child. The parent reads the child's exit status, whose
 * values name the step that failed.
 */
#include "ra_riz/files/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/files/cls_file.h"
#include "ra_riz/model/class_registry.h"
#include "ra_riz/model/error.h"
#include "ra_riz/services/process_launcher.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/temp_dir.h"

namespace ra_riz {
namespace {

using testing::RecordingUserInterface;
using testing::Sandbox;
using testing::TempDir;

// Polls until cond holds, for at most about ten seconds; tells whether it held.
template <typename Cond>
bool eventually(Cond cond) {
  // 200 polls 50 ms apart, then one last check.
  for (int i = 0; i < 200; ++i) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return cond();
}

struct Children {
  int all = 0;
  int zombies = 0;  // ended but not reaped
};

// This process's children, from /proc/<pid>/stat: "pid (name) state ppid ...".
Children ourChildren() {
  const pid_t self = ::getpid();
  Children children;
  std::error_code ignored;
  // If /proc cannot be read, the error code is set and the loop runs no times, giving zero
  // children.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;  // not a process, or gone meanwhile
    // The name may hold blanks and parentheses; the fields resume after the last ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    // For ') S 1234 ...' the state is 'S' and the parent is 1234; entries with any other parent
    // are skipped.
    if (!(std::istringstream(stat.substr(close + 1)) >> state >> ppid) || ppid != self) continue;
    ++children.all;
    // State Z marks a child that has ended but has not been waited for.
    if (state == 'Z') ++children.zombies;
  }
  return children;
}

int zombieChildren() { return ourChildren().zombies; }

// The descriptors this process has open.
int openDescriptors() {
  int count = 0;
  // Counts entries only; what they point to is not read.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// The lines of a file.
std::vector<std::string> lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(SafeCreateObject, CreatesRegisteredClasses) {
  const auto mix = clsMix::create();
  // The type name with the prefix must give back the requested name.
  for (const String name : {u"RA_Riz.clsMix", u"RA_Riz.clsFile", u"RA_Riz.clsHunCharConv"}) {
    const Object object = mix->SafeCreateObject(name);
    ASSERT_NE(object, nullptr) << toUtf8(name);
    EXPECT_EQ(u"RA_Riz." + object->typeName(), name);
  }
  // Each call makes a new object.
  EXPECT_NE(mix->SafeCreateObject(u"RA_Riz.clsMix"), mix->SafeCreateObject(u"RA_Riz.clsMix"));
}

TEST(SafeCreateObject, WrapsTheDescriptionAndKeepsTheRest) {
  // This factory throws with every field filled, so the test can see which fields SafeCreateObject
  // keeps.
  platform::registerClass(u"FilesTest.Failing", []() -> Object {
    throw Error(1234, u"HostSource", u"host could not start", u"host.chm", 77);
  });
  // A factory that returns null counts as a failure to create.
  platform::registerClass(u"FilesTest.Nothing", []() -> Object { return nullptr; });
  const auto mix = clsMix::create();
  const struct {
    String name;
    Long number;
    String source;
    String description;
    String helpFile;
    Long helpContext;
  } cases[] = {
      {u"FilesTest.Failing", 1234, u"HostSource", u"host could not start", u"host.chm", 77},
      {u"No.SuchClass", 429, {}, {}, {}, 0},
      {u"FilesTest.Nothing", 429, {}, {}, {}, 0},
      {u"", 429, {}, {}, {}, 0},
  };
  // Unknown names, null results and the empty name all make createObject raise 429, and the
  // original error is taken from that raise.
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    Error original(0);
    try {
      platform::createObject(c.name);
      FAIL() << "created";
    } catch (const Error& e) {
      original = e;
    }
    EXPECT_EQ(original.number(), c.number);
    // The 429 rows hold no description, so only the number is compared here.
    if (c.number != 429) {
      EXPECT_EQ(original.description(), c.description);
    }
    try {
      mix->SafeCreateObject(c.name);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), original.number());
      EXPECT_EQ(e.source(), original.source());
      EXPECT_EQ(e.helpFile(), original.helpFile());
      EXPECT_EQ(e.helpContext(), original.helpContext());
      // Only the description is wrapped: for the failing host it becomes 'CreateObject failed :
      // FilesTest.Failing', then CR LF, then '<host could not start>'.
      EXPECT_EQ(e.description(),
                u"CreateObject failed : " + c.name + u"\r\n<" + original.description() + u">");
    }
  }
}

TEST(CreateGUID, RandomVersion4WithTheRfcVariant) {
  const auto mix = clsMix::create();
  // All 100 GUIDs must differ.
  std::set<std::array<Byte, 16>> seen;
  for (int i = 0; i < 100; ++i) {
    const GUID guid = mix->CreateGUID();
    seen.insert(guid.GUIDArr);
    const std::string text = toUtf8(guidText(guid));
    // 38 characters: 32 hex digits, four hyphens and two braces.
    ASSERT_EQ(text.size(), 38u) << text;
    // Index 15 is the first digit of the third group, printed from byte 7 first, so it is byte 7's
    // high nibble, the 4. Index 20 starts the fourth group and is byte 8's high nibble, which must
    // be 8, 9, A or B, as byte 8 & 0xC0 == 0x80 requires.
    EXPECT_EQ(text[15], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
    EXPECT_EQ(guid.GUIDArr[7] >> 4, 4);
    EXPECT_EQ(guid.GUIDArr[8] & 0xC0, 0x80);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(CreateGUID, TextShowsTheGroupsInThePlatformLayout) {
  GUID guid;
  // Bytes 0 to 14 hold their own index and byte 15 holds 0xAF.
  for (int i = 0; i < 16; ++i) guid.GUIDArr[i] = static_cast<Byte>(i == 15 ? 0xAF : i);
  // The first three groups print bytes 3 to 0, 5 to 4 and 7 to 6, lowest byte last; the last two
  // print bytes 8 onward in order, so 0xAF ends the text.
  EXPECT_EQ(guidText(guid), u"{03020100-0504-0706-0809-0A0B0C0D0EAF}");
}

struct SplitCase {
  String line;
  std::vector<std::string> args;
};

TEST(SplitCommandLine, QuotingRules) {
  // A quoted part joins the text around it. Inside double quotes a backslash escapes only a quote
  // or a backslash, so \n keeps its backslash. Outside quotes a backslash takes the next character
  // literally, and a trailing one stays. Single quotes take everything literally, an unclosed
  // quote runs to the end, and shell operators are plain characters.
  const SplitCase cases[] = {
      {u"prog a b", {"prog", "a", "b"}},
      {u"  prog \t a   b  ", {"prog", "a", "b"}},
      {u"", {}},
      {u"   ", {}},
      {uR"(prog "two words" x)", {"prog", "two words", "x"}},
      {uR"(a"b c"d)", {"ab cd"}},
      {uR"(prog "" x)", {"prog", "", "x"}},
      {uR"(prog '')", {"prog", ""}},
      {uR"("a\"b")", {"a\"b"}},
      {uR"("a\\b")", {"a\\b"}},
      {uR"("a\nb")", {"a\\nb"}},
      {uR"(a\ b)", {"a b"}},
      {uR"(\"x)", {"\"x"}},
      {uR"('a\b "c"')", {"a\\b \"c\""}},
      {uR"('it'"'"'s')", {"it's"}},
      {uR"("it's")", {"it's"}},
      {uR"(a;b x|y $(c) `d` >e &f *)", {"a;b", "x|y", "$(c)", "`d`", ">e", "&f", "*"}},
      {uR"(prog "unterminated rest)", {"prog", "unterminated rest"}},
      {uR"(prog 'open end)", {"prog", "open end"}},
      {uR"(trailing\)", {"trailing\\"}},
      {u"prog árvíztűrő", {"prog", "árvíztűrő"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitCommandLine(c.line), c.args) << toUtf8(c.line);
  }
}

class ShellAndWait : public ::testing::Test {
 protected:
  Sandbox sandbox_;
  TempDir dir_;
  std::shared_ptr<clsMix> mix_ = clsMix::create();
};

TEST_F(ShellAndWait, WithoutWaitingReturnsWhileTheProgramRuns) {
  const auto marker = dir_.path("done");
  Boolean wait = false;
  // sleep 2 keeps the program running well after the call returns; the marker file appears only
  // then.
  mix_->fShellAndWait(u"sh -c \"sleep 2; : > '" + fromUtf8(marker.string()) + u"'\"", wait);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(marker); }));
  // The flag passed by reference comes back unchanged.
  EXPECT_FALSE(wait);
}

TEST_F(ShellAndWait, WaitingReturnsAfterTheProgramEnded) {
  const auto out = dir_.path("out.txt");
  Boolean wait = true;
  mix_->fShellAndWait(u"sh -c \"sleep 0.3; printf finished > '" + fromUtf8(out.string()) + u"'\"",
                      wait);
  EXPECT_EQ(dir_.read("out.txt"), "finished");
  const auto events = sandbox_.ui().events();
  // While waiting, the loop yields to the UI at least once.
  EXPECT_NE(std::count(events.begin(), events.end(), RecordingUserInterface::Event::DoEvents), 0);
  EXPECT_TRUE(sandbox_.ui().boxes().empty());
  EXPECT_TRUE(wait);
}

TEST_F(ShellAndWait, FailingOrKilledProgramsEndTheWait) {
  Boolean wait = true;
  mix_->fShellAndWait(u"sh -c \"exit 3\"", wait);
  // The shell kills itself with signal 9; the wait must end on a death by signal just as on a
  // non-zero exit.
  mix_->fShellAndWait(u"sh -c \"kill -9 $$\"", wait);
  SUCCEED();
}

TEST_F(ShellAndWait, ShellCharactersReachTheProgramUnchanged) {
  const auto out = dir_.path("args.txt");
  Boolean wait = true;
  // sh -c gets the script, then the output path as $0 and the rest as $@; printf writes one
  // argument per line.
  mix_->fShellAndWait(uR"(sh -c 'printf "%s\n" "$@" > "$0"' )" + fromUtf8(out.string()) +
                          uR"( a;b $(c) x|y "it's" "two words" `id` * ~ >z a\"b &)",
                      wait);
  EXPECT_EQ(lines(out), (std::vector<std::string>{"a;b", "$(c)", "x|y", "it's", "two words", "`id`",
                                                  "*", "~", ">z", "a\"b", "&"}));
  // No file z or other entry appeared, so '>z' was not taken as a redirection.
  EXPECT_EQ(dir_.entries(), (std::set<std::string>{"args.txt"}));
}

TEST_F(ShellAndWait, ProgramsDoNotInheritOpenNumberedFiles) {
  const auto file = clsFile::create();
  // Kept open during the launch so that its descriptor exists to be inherited.
  ASSERT_TRUE(file->OpenIt(dir_.str("held.txt")));
  const auto out = dir_.path("fds.txt");
  Boolean wait = true;
  mix_->fShellAndWait(
      uR"(sh -c 'for f in /proc/$$/fd/*; do readlink "$f"; done > "$0"' )" + fromUtf8(out.string()),
      wait);
  file->CloseIt();
  // Each line is the target of one descriptor the child held.
  const auto open = lines(out);
  EXPECT_FALSE(open.empty());
  EXPECT_EQ(std::find(open.begin(), open.end(), dir_.path("held.txt").string()), open.end())
      << "the program inherited the open file";
}

TEST_F(ShellAndWait, ProgramsThatCannotStartRaiseError53) {
  dir_.write("not-executable", "#!/bin/sh\n");
  // A missing program, a missing path, a file without execute permission, an empty line and a
  // blank line.
  const String lines[] = {
      u"ra-riz-no-such-program --flag",
      u"/nonexistent/folder/prog",
      dir_.str("not-executable"),
      u"",
      u"   ",
  };
  for (const auto& line : lines) {
    for (const Boolean waitFlag : {true, false}) {
      Boolean wait = waitFlag;
      try {
        mix_->fShellAndWait(line, wait);
        ADD_FAILURE() << "started: " << toUtf8(line);
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), 53) << toUtf8(line);
      }
    }
  }
  // Failed launches record no UI event at all: no box and no DoEvents.
  EXPECT_TRUE(sandbox_.ui().events().empty());
}

TEST_F(ShellAndWait, NoZombieAfterABatchOfLaunches) {
  {
    // The probe itself sees a child left unreaped on purpose.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(eventually([] { return zombieChildren() > 0; }));
    // Reaped here so it does not count against the launches below.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  }
  const auto out = dir_.path("batch");
  std::filesystem::create_directory(out);
  for (int i = 0; i < 20; ++i) {
    Boolean wait = false;
    mix_->fShellAndWait(u"sh -c \": > '" + fromUtf8((out / std::to_string(i)).string()) + u"'\"",
                        wait);
  }
  // Waits until all 20 programs have run before counting zombies.
  EXPECT_TRUE(eventually([&] {
    return std::distance(std::filesystem::directory_iterator(out),
                         std::filesystem::directory_iterator()) == 20;
  }));
  EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }))
      << zombieChildren() << " zombies left";
}

// A host that ignores SIGCHLD has its children reaped by the kernel the moment they
// end: the wait must still last until the end, not stop at once.
TEST_F(ShellAndWait, WaitingHoldsWhenTheHostIgnoresSigchld) {
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // With SIGCHLD ignored, the system discards ended children, so a later waitpid for one fails
  // with ECHILD.
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
  const auto out = dir_.path("late.txt");
  Boolean wait = true;
  mix_->fShellAndWait(u"sh -c \"sleep 0.3; printf late > '" + fromUtf8(out.string()) + u"'\"",
                      wait);
  // The file exists when the call returns, so the wait lasted until the program ended.
  EXPECT_EQ(dir_.read("late.txt"), "late");
  for (int i = 0; i < 50; ++i) {
    Boolean noWait = false;
    mix_->fShellAndWait(u"/bin/true", noWait);
  }
  // The fifty launches without waiting must also leave no child behind.
  EXPECT_TRUE(eventually([] { return ourChildren().all == 0; }));
  ::sigaction(SIGCHLD, &previous, nullptr);
}

// Under a process limit neither a launch nor the reaping of a child not waited for
// may end the host: a launch that cannot start raises 53, nothing else happens.
TEST_F(ShellAndWait, AProcessLimitGivesErrorsNotACrash) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Root is not bound by the limit: the check runs as nobody.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // At most 12 tasks for the user, which 100 launches of a 0.2-second sleep without waiting are
    // expected to exceed.
    const rlimit few{12, 12};
    if (::setrlimit(RLIMIT_NPROC, &few) != 0) ::_exit(4);
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
      Boolean wait = false;
      try {
        mix_->fShellAndWait(u"/bin/sleep 0.2", wait);
      } catch (const Error& e) {
        // Any error number other than 53 fails the check with exit 5.
        if (e.number() != 53) ::_exit(5);
        ++refused;
      }
    }
    ::_exit(refused > 0 ? 0 : 6);  // the limit was reached and survived
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A signal here means the limit crashed the child instead of producing an error.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// With room for one more task only, a program not waited for takes it, and no
// thread can be started to reap it (a thread is a task too). Once it has ended,
// its zombie must not hold that room for good: every later start works.
TEST_F(ShellAndWait, UnderATaskLimitAnEndedProgramNotWaitedForFreesItsRoom) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Root is not bound by the limit: the check runs as nobody.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // Other processes of the user count too: the limit that leaves room for exactly
    // one more task is found by trying.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(4);
    // Raises the soft limit from 1 until a probe fork succeeds; that first value leaves room for
    // exactly one more task. Going past 256, or a refused limit, exits 4 so that the parent skips.
    for (limit.rlim_cur = 1;; ++limit.rlim_cur) {
      if (limit.rlim_cur > 256 || ::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(4);
      const pid_t probe = ::fork();
      if (probe == 0) ::_exit(0);
      if (probe > 0) {
        ::waitpid(probe, nullptr, 0);
        break;
      }
    }
    for (int round = 0; round < 3; ++round) {
      Boolean noWait = false;
      try {
        // Takes the one free task; a raise here exits 5.
        mix_->fShellAndWait(u"/bin/sleep 0.1", noWait);
      } catch (const Error&) {
        ::_exit(5);
      }
      // Waits until the program has ended, whether it is a zombie or already reaped.
      if (!eventually([] { return zombieChildren() > 0 || ourChildren().all == 0; })) ::_exit(6);
      // Three waited launches per round must each start; a failure in round r exits 10 + r.
      for (int i = 0; i < 3; ++i) {
        Boolean wait = true;
        try {
          mix_->fShellAndWait(u"/bin/true", wait);
        } catch (const Error&) {
          ::_exit(10 + round);  // the room stayed taken
        }
      }
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  // Exit 3 or 4 means the child could not set up the limit, not that a launch failed.
  if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4) {
    GTEST_SKIP() << "cannot run as nobody under a task limit here";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ShellAndWait, ManyLaunchesLeaveNoChildAndNoDescriptor) {
  constexpr int kLaunches = 1000;
  const struct {
    const char* name;
    Boolean wait;
  } cases[] = {{"waiting", true}, {"not waiting", false}};
  // Polls, well past any normal reaping time, until every child is gone.
  const auto allReaped = [] {
    // 1200 polls of 50 ms, about one minute.
    for (int i = 0; i < 1200; ++i) {
      if (ourChildren().all == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ourChildren().all == 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whatever a first launch opens for good is not a leak.
    Boolean first = c.wait;
    mix_->fShellAndWait(u"/bin/true", first);
    ASSERT_TRUE(allReaped());
    // Counted after the first launch has been reaped and used as the baseline.
    const int descriptors = openDescriptors();

    for (int i = 0; i < kLaunches; ++i) {
      Boolean wait = c.wait;
      mix_->fShellAndWait(u"/bin/true", wait);
    }
    // After waited launches no child may remain, not even a zombie, before any polling.
    if (c.wait) {
      const Children left = ourChildren();
      EXPECT_EQ(left.all, 0) << left.zombies << " zombies right after waiting";
    }
    EXPECT_TRUE(allReaped()) << ourChildren().all << " children left, " << ourChildren().zombies
                             << " of them zombies";
    // A thousand launches in either mode must leave the descriptor count at the baseline.
    EXPECT_EQ(openDescriptors(), descriptors);
  }
}

}  // namespace
}  // namespace ra_riz
