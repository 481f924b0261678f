/*
 * Tests clsFile against real files in a temporary folder. clsFile opens one file at a time under a
 * number taken from the process-wide file table. Data goes in and out through the stdio stream the
 * table returns for that number, so the tests check the file on disk rather than the object's
 * state. Each test follows open, use, close. A failed open must show exactly one message box and
 * leave the object closed but holding its number. A close must free the number even when flushing
 * fails, and concurrent opens must never share a number.
 */
#include "ra_riz/files/cls_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ra_riz/model/error.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/temp_dir.h"

namespace ra_riz {
namespace {

using testing::onFreshThread;
using testing::Sandbox;
using testing::ShownBox;
using testing::TempDir;

class ClsFile : public ::testing::Test {
 protected:
  // Message boxes the sandbox's recording UI has shown so far.
  std::vector<ShownBox> boxes() { return sandbox_.ui().boxes(); }

  // Writes through the stdio stream the table holds for the number; the data may sit in the
  // stream's buffer until CloseIt.
  static void put(Integer fileNr, const std::string& text) {
    std::FILE* stream = platform::fileTable()->stream(fileNr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), stream), text.size());
  }
  // Reads the stream to its end in 256-byte pieces.
  static std::string getAll(Integer fileNr) {
    std::FILE* stream = platform::fileTable()->stream(fileNr);
    std::string text;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
    return text;
  }

  Sandbox sandbox_;
  TempDir dir_;
};

TEST_F(ClsFile, WritesAndReadsThroughItsNumber) {
  const auto writer = clsFile::create();
  // Zero before any open; every number handed out is positive.
  EXPECT_EQ(writer->FileNr(), 0);
  ASSERT_TRUE(writer->OpenIt(dir_.str("out.txt")));
  EXPECT_GT(writer->FileNr(), 0);
  put(writer->FileNr(), "first line\nmásodik\n");
  writer->CloseIt();
  EXPECT_EQ(dir_.read("out.txt"), "first line\nmásodik\n");

  const auto reader = clsFile::create();
  // true opens for input; the default opens for output, as the first open shows.
  ASSERT_TRUE(reader->OpenIt(dir_.str("out.txt"), true));
  EXPECT_EQ(getAll(reader->FileNr()), "first line\nmásodik\n");
  reader->CloseIt();
  // Reading leaves the file's content as it was.
  EXPECT_EQ(dir_.read("out.txt"), "first line\nmásodik\n");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ClsFile, OutputEmptiesAnExistingFile) {
  dir_.write("old.txt", "old content");
  const auto file = clsFile::create();
  // Opening an existing file for output truncates it to empty.
  ASSERT_TRUE(file->OpenIt(dir_.str("old.txt"), false));
  file->CloseIt();
  EXPECT_EQ(dir_.read("old.txt"), "");
}

TEST_F(ClsFile, SecondOpenKeepsTheFirstFile) {
  const auto file = clsFile::create();
  ASSERT_TRUE(file->OpenIt(dir_.str("one.txt")));
  const Integer nr = file->FileNr();
  // A second open while a file is open returns true but opens nothing, even for input of a missing
  // file, and the first number stays.
  EXPECT_TRUE(file->OpenIt(dir_.str("two.txt")));
  EXPECT_TRUE(file->OpenIt(dir_.str("missing.txt"), true));
  EXPECT_EQ(file->FileNr(), nr);
  EXPECT_FALSE(dir_.exists("two.txt"));
  put(nr, "kept");
  file->CloseIt();
  EXPECT_EQ(dir_.read("one.txt"), "kept");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ClsFile, OpenFilesHaveDifferentNumbers) {
  const auto a = clsFile::create();
  const auto b = clsFile::create();
  ASSERT_TRUE(a->OpenIt(dir_.str("a.txt")));
  ASSERT_TRUE(b->OpenIt(dir_.str("b.txt")));
  EXPECT_GT(a->FileNr(), 0);
  EXPECT_GT(b->FileNr(), 0);
  EXPECT_NE(a->FileNr(), b->FileNr());
  put(a->FileNr(), "A");
  put(b->FileNr(), "B");
  a->CloseIt();
  b->CloseIt();
  EXPECT_EQ(dir_.read("a.txt"), "A");
  EXPECT_EQ(dir_.read("b.txt"), "B");
}

TEST_F(ClsFile, CloseReleasesTheNumberAndAllowsReopening) {
  const auto file = clsFile::create();
  ASSERT_TRUE(file->OpenIt(dir_.str("a.txt")));
  const Integer nr = file->FileNr();
  file->CloseIt();
  // The table raises for a number that has nothing open under it.
  EXPECT_THROW(platform::fileTable()->stream(nr), Error);
  file->CloseIt();  // closed already: nothing happens

  ASSERT_TRUE(file->OpenIt(dir_.str("b.txt")));
  put(file->FileNr(), "again");
  file->CloseIt();
  EXPECT_EQ(dir_.read("b.txt"), "again");
}

TEST_F(ClsFile, FailedOpenShowsOneBoxAndLeavesTheObjectClosed) {
  const struct {
    const char* what;
    std::string name;
    bool input;
  } cases[] = {
      {"missing input file", "missing.txt", true},
      {"output in a missing folder", "nowhere/out.txt", false},
      // Reads nothing, so it is no file to read: refused as a missing one is.
      {"folder as input", "folder", true},
      {"socket as input", "socket", true},
      // Would wait for a writer, or a reader, for ever.
      {"FIFO as input", "fifo", true},
      {"FIFO without a reader as output", "fifo", false},
      {"folder as output", "folder", false},
  };
  ::mkdir(dir_.path("folder").c_str(), 0700);
  // A single FIFO serves both the input case and the output case.
  ASSERT_EQ(::mkfifo(dir_.path("fifo").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // The struct is zero-filled, so copying the path without its terminator still leaves a NUL after
  // it; the size check keeps room for that byte.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir_.path("socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // bind makes the socket appear as an entry at that path.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    onFreshThread([&] {
      // Cleared for each case so the counts below cover this case alone.
      sandbox_.ui().clear();
      const auto file = clsFile::create();
      const String path = dir_.str(c.name);
      EXPECT_FALSE(file->OpenIt(path, c.input));
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].prompt, u"Fájl megnyitási hiba: " + path);
      EXPECT_EQ(boxes()[0].style, 48);
      // The number obtained before the failure stays, but nothing is open under it.
      EXPECT_GT(file->FileNr(), 0);
      EXPECT_THROW(platform::fileTable()->stream(file->FileNr()), Error);
      // Closing an object whose open failed shows no box and raises nothing.
      file->CloseIt();
      EXPECT_EQ(boxes().size(), 1u);

      // Still closed: the next OpenIt really opens.
      ASSERT_TRUE(file->OpenIt(dir_.str("good.txt")));
      put(file->FileNr(), "ok");
      file->CloseIt();
      EXPECT_EQ(dir_.read("good.txt"), "ok");
      EXPECT_EQ(boxes().size(), 1u);
    });
  }
  ::close(listener);
}

TEST_F(ClsFile, DataLostOnCloseIsReported) {
  const auto file = clsFile::create();
  // /dev/full opens for writing, but every write to it fails for lack of space.
  ASSERT_TRUE(file->OpenIt(u"/dev/full"));
  // fwrite only fills the stdio buffer, so put succeeds; the failure appears when CloseIt flushes.
  put(file->FileNr(), "this never fits");
  const Integer nr = file->FileNr();
  try {
    file->CloseIt();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::kDiskFull);
  }
  // Closed all the same: the number is free and a second close does nothing.
  EXPECT_THROW(platform::fileTable()->stream(nr), Error);
  file->CloseIt();
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ClsFile, ThreadsOpeningAtOnceNeverShareANumber) {
  // Four threads each run 2000 open-close rounds on their own file; every open must succeed and no
  // box may appear.
  constexpr int kThreads = 4;
  constexpr int kOpens = 2000;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const String path = dir_.str("t" + std::to_string(t));
      for (int i = 0; i < kOpens; ++i) {
        const auto file = clsFile::create();
        if (!file->OpenIt(path)) ++failures;
        file->CloseIt();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ClsFile, ANameWithALoneSurrogateOpensNothing) {
  // UTF-8 would write U+FFFD in its place: a file the caller never named.
  const String name = dir_.str("") + u"\xDC00";
  const auto file = clsFile::create();
  // The open must fail with its one box and create no entry in the folder.
  EXPECT_FALSE(file->OpenIt(name));
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(dir_.entries().empty());
}

TEST_F(ClsFile, OpenErrorFollowsTheLanguage) {
  onFreshThread([&] {
    const auto file = clsFile::create();
    // After the runtime is given 2057 with the text English, the box shows the English prompt,
    // with no space between the colon and the path.
    sandbox_.runtime().raise(2057, u"English");
    const String path = dir_.str("missing.txt");
    EXPECT_FALSE(file->OpenIt(path, true));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, u"File open error:" + path);
    EXPECT_EQ(boxes()[0].style, 48);
  });
}

TEST_F(ClsFile, HostReaderReachesTheFileByNumber) {
  // A host component reads the file that clsFile opened, by its number alone.
  struct Reader : IFileReader {
    // Reads one line of at most 63 bytes from the stream behind the number, and leaves both
    // outputs alone if nothing is read.
    void ReadHandle(Integer FileNr, String* HeaderCommand, Long* HeaderExVersion) override {
      char line[64] = {};
      if (std::fgets(line, sizeof line, platform::fileTable()->stream(FileNr)) != nullptr) {
        if (HeaderCommand != nullptr) *HeaderCommand = fromUtf8(line);
        if (HeaderExVersion != nullptr) *HeaderExVersion = 7;
      }
    }
  };
  dir_.write("in.txt", "HEADER\nrest");
  const auto file = clsFile::create();
  ASSERT_TRUE(file->OpenIt(dir_.str("in.txt"), true));
  Reader reader;
  String command;
  Long version = 0;
  reader.ReadHandle(file->FileNr(), &command, &version);
  file->CloseIt();
  // fgets keeps the line break, so the break is part of the command.
  EXPECT_EQ(command, u"HEADER\n");
  EXPECT_EQ(version, 7);

  // The library's own bodies do nothing.
  String untouched = u"x";
  Long zero = 0;
  IFileReader::create()->ReadHandle(1, &untouched, &zero);
  IFileWriter::create()->WriteHandle(1);
  EXPECT_EQ(untouched, u"x");
  EXPECT_EQ(zero, 0);
}

}  // namespace
}  // namespace ra_riz
