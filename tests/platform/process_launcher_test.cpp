// The default launcher refuses what exec could only start in part.
#include "ra_riz/platform/process_launcher.h"

#include <gtest/gtest.h>

#include "ra_riz/platform/error.h"
#include "ra_riz/platform/utf.h"
#include "tests/support/error_of.h"

namespace ra_riz {
namespace {

TEST(PosixProcessLauncher, ANulCharacterAnywhereRaisesError53) {
  using namespace std::string_literals;
  // Cut at the NUL, each of these would start a program it does not name.
  const String lines[] = {
      u"true\0 x"s,
      u"true x\0y"s,
      u"\"true\0\" x"s,
      u"true '\0'"s,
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

}  // namespace
}  // namespace ra_riz
