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

}  // namespace
}  // namespace ra_riz
