/*
 * Tests the clsMix file-name helpers, fbFileExists and fbCopyFile. The name helpers are pure text
 * functions, checked against a table in which each row gives every helper's answer for one full
 * name. fbFileExists and fbCopyFile run against a temporary folder. The copy tests check content
 * and the replacement of an existing destination with no leftover temporary. They also check
 * destination names up to the usual 255-byte limit, permission bits under a umask, and that a
 * failure shows a box only when a warning is asked for.
 */
#include "ra_riz/files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/temp_dir.h"

namespace ra_riz {
namespace {

using testing::onFreshThread;
using testing::Sandbox;
using testing::ShownBox;
using testing::TempDir;

// One row per full name; each field holds what the helper named beside it returns.
struct PathCase {
  String fullName;
  String path;       // fFile_GetPath
  String shortName;  // fFile_ShortName
  String name;       // fFile_GetName
  String bareName;   // fFile_GetName, WithExt false
  String ext;        // fFile_GetExt
  String trimmed;    // fFile_TrimExt
};

TEST(FileNames, PathsTakenApart) {
  // GetPath cuts at the last backslash or slash and returns the whole text when there is none, so
  // a leading slash gives an empty path. ShortName also cuts at a colon; GetName does not. GetExt
  // and TrimExt use the last point, so 'archive.tar.gz' gives 'gz' and 'archive.tar'. A trailing
  // separator leaves name and extension empty and TrimExt unchanged.
  const PathCase cases[] = {
      {uR"(C:\data\survey.old\points.txt)", uR"(C:\data\survey.old)", u"points.txt", u"points.txt",
       u"points", u"txt", uR"(C:\data\survey.old\points)"},
      // No extension: the point of the folder name counts for the whole-text members.
      {uR"(C:\data\survey.old\points)", uR"(C:\data\survey.old)", u"points", u"points", u"points",
       uR"(old\points)", uR"(C:\data\survey)"},
      {u"points.txt", u"points.txt", u"points.txt", u"points.txt", u"points", u"txt", u"points"},
      {u"C:points.txt", u"C:points.txt", u"points.txt", u"points.txt", u"points", u"txt",
       u"C:points"},
      {uR"(C:\data\)", uR"(C:\data)", u"", u"", u"", u"", uR"(C:\data\)"},
      // A colon after the last backslash: the name splits at the backslash only.
      {uR"(C:\data\a:b.txt)", uR"(C:\data)", u"b.txt", u"a:b.txt", u"a:b", u"txt",
       uR"(C:\data\a:b)"},
      {u"archive.tar.gz", u"archive.tar.gz", u"archive.tar.gz", u"archive.tar.gz", u"archive.tar",
       u"gz", u"archive.tar"},
      {u".profile", u".profile", u".profile", u".profile", u"", u"profile", u""},
      {u"", u"", u"", u"", u"", u"", u""},
      // "/" separates folders too.
      {u"/home/geo/survey.old/points.txt", u"/home/geo/survey.old", u"points.txt", u"points.txt",
       u"points", u"txt", u"/home/geo/survey.old/points"},
      {u"/home/geo/survey.old/points", u"/home/geo/survey.old", u"points", u"points", u"points",
       u"old/points", u"/home/geo/survey"},
      {u"/points.txt", u"", u"points.txt", u"points.txt", u"points", u"txt", u"/points"},
      {u"/home/geo/", u"/home/geo", u"", u"", u"", u"", u"/home/geo/"},
      {uR"(C:\data/sub\points.txt)", uR"(C:\data/sub)", u"points.txt", u"points.txt", u"points",
       u"txt", uR"(C:\data/sub\points)"},
      {uR"(D:\mérés\pont.ÁÉ)", uR"(D:\mérés)", u"pont.ÁÉ", u"pont.ÁÉ", u"pont", u"ÁÉ",
       uR"(D:\mérés\pont)"},
  };
  const auto mix = clsMix::create();
  for (const auto& c : cases) {
    // The row's name in UTF-8 labels any failure.
    SCOPED_TRACE(toUtf8(c.fullName));
    EXPECT_EQ(mix->fFile_GetPath(c.fullName), c.path);
    EXPECT_EQ(mix->fFile_ShortName(c.fullName), c.shortName);
    EXPECT_EQ(mix->fFile_GetName(c.fullName), c.name);
    // Passing true must give the same as the default.
    EXPECT_EQ(mix->fFile_GetName(c.fullName, true), c.name);
    EXPECT_EQ(mix->fFile_GetName(c.fullName, false), c.bareName);
    EXPECT_EQ(mix->fFile_GetExt(c.fullName), c.ext);
    EXPECT_EQ(mix->fFile_TrimExt(c.fullName), c.trimmed);
  }
}

TEST(FileNames, FileExists) {
  TempDir dir;
  dir.write("here.txt", "x");
  ::mkdir(dir.path("folder").c_str(), 0700);
  const auto mix = clsMix::create();
  // An empty name never counts as an existing file.
  EXPECT_FALSE(mix->fbFileExists(u""));
  EXPECT_TRUE(mix->fbFileExists(dir.str("here.txt")));
  EXPECT_FALSE(mix->fbFileExists(dir.str("missing.txt")));
  // A path that goes through a regular file as if it were a folder does not exist.
  EXPECT_FALSE(mix->fbFileExists(dir.str("here.txt/below")));
  // A name cut short by a NUL is a bad name, not the file before it.
  EXPECT_FALSE(mix->fbFileExists(dir.str("here.txt") + String(1, u'\0') + u"x"));
  // Nor is a lone surrogate the U+FFFD that UTF-8 would put in its place.
  dir.write("\xEF\xBF\xBD", "");
  // A real file is made under that name first, so a converted surrogate would find it; under its
  // own name it is found.
  EXPECT_TRUE(mix->fbFileExists(dir.str("\xEF\xBF\xBD")));
  EXPECT_FALSE(mix->fbFileExists(dir.str("") + u"\xD800"));
}

class CopyFile : public ::testing::Test {
 protected:
  Sandbox sandbox_;
  TempDir dir_;

  std::vector<ShownBox> boxes() { return sandbox_.ui().boxes(); }
};

TEST_F(CopyFile, CopiesToANewFileWithoutABox) {
  // Binary content larger than one read buffer.
  std::string content;
  // 200000 bytes that run through all 256 byte values, NUL included, so the copy must carry every
  // byte value.
  for (int i = 0; i < 200000; ++i) content += static_cast<char>(i * 7 % 256);
  dir_.write("src.bin", content);
  const auto mix = clsMix::create();
  // The copy must behave the same for both warn settings, since warn only matters on failure.
  for (const bool warn : {true, false}) {
    const std::string dest = warn ? "a.bin" : "b.bin";
    EXPECT_TRUE(mix->fbCopyFile(dir_.str("src.bin"), dir_.str(dest), warn));
    EXPECT_EQ(dir_.read(dest), content);
  }
  EXPECT_EQ(dir_.read("src.bin"), content);
  EXPECT_TRUE(boxes().empty());
  // Exactly these three names, so the copies left no temporary file behind.
  EXPECT_EQ(dir_.entries(), (std::set<std::string>{"src.bin", "a.bin", "b.bin"}));
}

TEST_F(CopyFile, ReplacesAnExistingFileAndLeavesNothingBeside) {
  dir_.write("src.txt", "new");
  dir_.write("dest.txt", std::string(100000, 'o'));
  const auto mix = clsMix::create();
  // A custom message passed with a successful copy shows nothing.
  EXPECT_TRUE(mix->fbCopyFile(dir_.str("src.txt"), dir_.str("dest.txt"), true, u"custom"));
  // The longer old content is gone entirely.
  EXPECT_EQ(dir_.read("dest.txt"), "new");
  EXPECT_EQ(dir_.entries(), (std::set<std::string>{"src.txt", "dest.txt"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(CopyFile, AnyNameTheFileSystemTakesCanBeTheDestination) {
  dir_.write("src.txt", "long");
  const auto mix = clsMix::create();
  // 255 bytes is the usual name limit; the copy's temporary name must not add to it.
  for (const std::size_t length : {249u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    dir_.write(name, "old");
    ASSERT_TRUE(dir_.exists(name));
    EXPECT_TRUE(mix->fbCopyFile(dir_.str("src.txt"), dir_.str(name), true));
    EXPECT_EQ(dir_.read(name), "long");
  }
  // The source plus the three long names, with no temporary left from any copy.
  EXPECT_EQ(dir_.entries().size(), 4u);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(CopyFile, KeepsTheSourcePermissions) {
  dir_.write("tool.sh", "#!/bin/sh\n");
  ::chmod(dir_.path("tool.sh").c_str(), 0750);
  const auto mix = clsMix::create();
  ASSERT_TRUE(mix->fbCopyFile(dir_.str("tool.sh"), dir_.str("copy.sh"), false));
  struct stat info {};
  ASSERT_EQ(::stat(dir_.path("copy.sh").c_str(), &info), 0);
  // Only the permission bits are compared; 0750 carries over unchanged.
  EXPECT_EQ(info.st_mode & 0777, 0750u);
}

TEST_F(CopyFile, NeverWidensWhoMayUseTheFile) {
  const auto modeOf = [&](const std::string& name) {
    struct stat info {};
    EXPECT_EQ(::stat(dir_.path(name).c_str(), &info), 0);
    return info.st_mode & 07777;
  };
  dir_.write("setuid", "x");
  ::chmod(dir_.path("setuid").c_str(), 06755);
  dir_.write("open", "shared");
  ::chmod(dir_.path("open").c_str(), 0666);
  dir_.write("private", "secret");
  ::chmod(dir_.path("private").c_str(), 0600);
  // Under umask 027 a new copy of a 06755 file gets 0755 & ~027 = 0750, without the set-user and
  // set-group bits, and a copy of 0666 gets 0640. The existing private destination keeps its own
  // 0600 even though its content is replaced.
  const mode_t previous = ::umask(027);
  const auto mix = clsMix::create();
  EXPECT_TRUE(mix->fbCopyFile(dir_.str("setuid"), dir_.str("new-from-setuid"), false));
  EXPECT_TRUE(mix->fbCopyFile(dir_.str("open"), dir_.str("new-from-open"), false));
  EXPECT_TRUE(mix->fbCopyFile(dir_.str("open"), dir_.str("private"), false));
  ::umask(previous);
  EXPECT_EQ(modeOf("new-from-setuid"), 0750u);
  EXPECT_EQ(modeOf("new-from-open"), 0640u);
  EXPECT_EQ(modeOf("private"), 0600u);
  EXPECT_EQ(dir_.read("private"), "shared");
}

TEST_F(CopyFile, FailureWarnsOnlyWhenAsked) {
  dir_.write("src.txt", "data");
  ::mkdir(dir_.path("folder").c_str(), 0700);
  ASSERT_EQ(::mkfifo(dir_.path("fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string source;
    std::string dest;
  };
  // Each case fails on the source or on the destination; the FIFO with no writer must fail rather
  // than block.
  const Case failures[] = {
      {"missing source", "missing.txt", "dest.txt"},
      {"folder as source", "folder", "dest.txt"},
      {"FIFO without a writer as source", "fifo", "dest.txt"},
      {"destination in a missing folder", "src.txt", "nowhere/dest.txt"},
      {"destination is a folder", "src.txt", "folder"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.what);
    onFreshThread([&] {
      const auto mix = clsMix::create();
      sandbox_.ui().clear();
      // Without a warning: the copy returns false and shows no box.
      EXPECT_FALSE(mix->fbCopyFile(dir_.str(c.source), dir_.str(c.dest), false));
      EXPECT_TRUE(boxes().empty());

      // With a warning and no text: the default message, style 0.
      EXPECT_FALSE(mix->fbCopyFile(dir_.str(c.source), dir_.str(c.dest), true));
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].prompt, u"Sikertelen másolás");
      EXPECT_EQ(boxes()[0].style, 0);

      sandbox_.ui().clear();
      EXPECT_FALSE(mix->fbCopyFile(dir_.str(c.source), dir_.str(c.dest), true, u"Nem ment!"));
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].prompt, u"Nem ment!");
      EXPECT_EQ(boxes()[0].style, 0);
    });
  }
  // No case created the destination or any other entry, and nothing was written inside the folder.
  EXPECT_FALSE(dir_.exists("dest.txt"));
  EXPECT_EQ(dir_.entries(), (std::set<std::string>{"src.txt", "folder", "fifo"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path("folder")));
}

TEST_F(CopyFile, WarningFollowsTheLanguage) {
  onFreshThread([&] {
    const auto mix = clsMix::create();
    // With the runtime given 2057 and English, the default warning comes in English.
    sandbox_.runtime().raise(2057, u"English");
    EXPECT_FALSE(mix->fbCopyFile(dir_.str("missing"), dir_.str("dest"), true));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, u"Copy failed");
  });
}

}  // namespace
}  // namespace ra_riz
