/*
 * Tests FileReplacement, which writes new content for a path into a temporary file beside it and
 * puts that file in place only on commit. The tests write through fd() and check that the target
 * keeps its old content until commit, and that commit closes the descriptor and keeps the target's
 * mode. They also check that an uncommitted object removes its temporary, that a new file gets the
 * given mode less the umask, and that a symbolic link stays while its target is replaced.
 * Constructor failures must throw std::system_error carrying the system's errno.
 */
#include "ra_riz/files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace ra_riz::files {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void writeAll(const FileReplacement& out, const std::string& text) {
  // A short write fails the test.
  ASSERT_EQ(::write(out.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Keeps the permission bits and the special bits only.
  return info.st_mode & 07777;
}

TEST(FileReplacementTest, TheTargetChangesOnlyOnCommitAndKeepsItsMode) {
  TempDir dir;
  dir.write("out.txt", "old");
  fs::permissions(dir.path("out.txt"), fs::perms(0640));
  {
    FileReplacement out(dir.path("out.txt").string());
    writeAll(out, "new");
    EXPECT_EQ(dir.read("out.txt"), "old");  // a reader meanwhile sees the old file whole
    out.commit();
    // commit closes the descriptor and fd() then reports -1.
    EXPECT_EQ(out.fd(), -1);
  }
  EXPECT_EQ(dir.read("out.txt"), "new");
  EXPECT_EQ(modeOf(dir.path("out.txt")), 0640U);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"out.txt"}));
}

TEST(FileReplacementTest, DroppedUncommittedLeavesTheTargetAndNoTemporary) {
  TempDir dir;
  dir.write("out.txt", "old");
  {
    FileReplacement out(dir.path("out.txt").string());
    writeAll(out, "part of the new");
    EXPECT_EQ(dir.entries().size(), 2U);
    // rfind from position 0 checks a prefix: the temporary's name must start with .ra_riz-.
    EXPECT_EQ(fs::path(out.tempPath()).filename().string().rfind(".ra_riz-", 0), 0U);
  }
  EXPECT_EQ(dir.read("out.txt"), "old");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"out.txt"}));
}

TEST(FileReplacementTest, ANewFileTakesTheModeLessTheUmask) {
  TempDir dir;
  const mode_t previous = ::umask(027);
  {
    // 0666 less umask 027 gives 0640.
    FileReplacement out(dir.path("new.txt").string(), 0666);
    out.commit();
  }
  ::umask(previous);
  EXPECT_EQ(modeOf(dir.path("new.txt")), 0640U);
}

TEST(FileReplacementTest, ALinkIsFollowedAndStays) {
  TempDir dir;
  dir.write("real.txt", "old");
  fs::create_symlink("real.txt", dir.path("link.txt"));
  {
    FileReplacement out(dir.path("link.txt").string());
    writeAll(out, "new");
    out.commit();
  }
  EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
  EXPECT_EQ(dir.read("real.txt"), "new");
}

TEST(FileReplacementTest, FailuresCarryTheSystemsReasonAndLeaveNothing) {
  TempDir dir;
  fs::create_directory(dir.path("folder"));
  // A folder cannot be replaced by a file.
  try {
    FileReplacement out(dir.path("folder").string());
    ADD_FAILURE() << "would replace a folder";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EISDIR);
  }
  EXPECT_TRUE(fs::is_directory(dir.path("folder")));
  // No folder to put the temporary in.
  try {
    FileReplacement out(dir.path("missing/out.txt").string());
    ADD_FAILURE() << "made a file in a missing folder";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"folder"}));
}

}  // namespace
}  // namespace ra_riz::files
