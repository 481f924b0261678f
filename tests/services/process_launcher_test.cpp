// The default launcher refuses what exec could only start in part.
#include "ra_riz/services/process_launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_dir.h"

namespace ra_riz {
namespace {

TEST(PosixProcessLauncher, ANulOrALoneSurrogateAnywhereRaisesError53) {
  using namespace std::string_literals;
  // Cut at the NUL, each of these would start a program it does not name.
  const String lines[] = {
      u"true\0 x"s,
      u"true x\0y"s,
      u"\"true\0\" x"s,
      u"true '\0'"s,
      // Without a UTF-8 form the argument would reach the program as U+FFFD.
      u"true \xD800"s,
      u"true a\xDC00"
      u"b"s,
  };
  PosixProcessLauncher launcher;
  for (const auto& line : lines) {
    EXPECT_EQ(errorOf([&] { launcher.start(line); }), err::kFileNotFound) << toUtf8(line);
  }
}

TEST(PosixProcessLauncher, WaitsForTheEndAndTellsTheExitCode) {
  const struct {
    String line;
    int code;
  } cases[] = {
      {u"sh -c \"sleep 0.2; exit 3\"", 3},
      {u"sh -c \"kill -9 $$\"", 128 + 9},
      {u"true", 0},
  };
  PosixProcessLauncher launcher;
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.line));
    const auto child = launcher.start(c.line);
    EXPECT_GT(child->processId(), 0);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) ended = child->waitFor(100);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(child->running());
    EXPECT_EQ(child->exitCode(), c.code);
  }
}

TEST(PosixProcessLauncher, AWaitThatTimesOutLeavesTheProgramRunning) {
  PosixProcessLauncher launcher;
  const auto child = launcher.start(u"sleep 5");
  EXPECT_FALSE(child->waitFor(20));
  EXPECT_TRUE(child->running());
  // Dropped while running: the reaper takes it over.
}

// What the host blocks or ignores for itself must not reach the programs it starts.
TEST(PosixProcessLauncher, ProgramsStartWithNoBlockedOrIgnoredSignals) {
  sigset_t blocked;
  sigset_t previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
  struct sigaction ignore {};
  struct sigaction previousPipe {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previousPipe), 0);

  const testing::TempDir folder("ra_riz_signals");
  const std::string out = folder.path("status").string();
  PosixProcessLauncher launcher;
  const auto child =
      launcher.start(fromUtf8("sh -c \"grep -E '^Sig(Blk|Ign)' /proc/self/status > " + out + "\""));
  while (!child->waitFor(100)) {
  }
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(SIGPIPE, &previousPipe, nullptr);

  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The shell may ignore or block a few signals of its own, but never these two.
  const auto mask = [&](const char* field) {
    const auto at = text.find(field);
    return at == std::string::npos ? ~0ull : std::stoull(text.substr(at + 7), nullptr, 16);
  };
  EXPECT_EQ(mask("SigBlk:") & (1ull << (SIGTERM - 1)), 0u) << text;
  EXPECT_EQ(mask("SigIgn:") & (1ull << (SIGPIPE - 1)), 0u) << text;
}

}  // namespace
}  // namespace ra_riz
