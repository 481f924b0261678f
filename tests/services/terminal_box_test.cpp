// The terminal backend: boxes drawn on a stream, answered from a terminal when
// there is one and by the default button when there is none.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ra_riz/dialogs/check_all_box.h"
#include "ra_riz/services/user_interface.h"

namespace ra_riz {
namespace {

// What the backend draws, read back from a memory stream.
class Drawn {
 public:
  // open_memstream owns a growing buffer and writes its address and length into data_ and size_
  // only when the stream is flushed or closed, so both fields must outlive the stream.
  Drawn() : stream_(open_memstream(&data_, &size_)) {}
  // The stream is closed first so the buffer gets its final contents, and only then is the buffer
  // freed.
  ~Drawn() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(data_);
  }
  // A copy would close the same stream and free the same buffer a second time, so copying is
  // deleted.
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;
  std::FILE* stream() { return stream_; }
  // The flush brings data_ and size_ up to date with everything the backend has drawn so far.
  std::string text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

// Both ends of a pseudo-terminal: the backend reads the replies typed into it.
class Terminal {
 public:
  // The test writes keys to the controller end, and the backend reads them from the device end
  // through a FILE. If openpty fails, both ends stay unset and ok() reports false.
  Terminal() {
    int controller = -1;
    int device = -1;
    if (::openpty(&controller, &device, nullptr, nullptr, nullptr) == 0) {
      controller_ = controller;
      device_ = ::fdopen(device, "r");
    }
  }
  ~Terminal() {
    if (device_ != nullptr) std::fclose(device_);
    if (controller_ >= 0) ::close(controller_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  bool ok() const { return device_ != nullptr; }
  std::FILE* input() { return device_; }
  // A failing ASSERT here returns only from type(); the failure is recorded, but the calling test
  // goes on.
  void type(const std::string& keys) {
    ASSERT_EQ(::write(controller_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

 private:
  int controller_ = -1;
  std::FILE* device_ = nullptr;
};

// Three captions are passed whatever cntButton is, so the tests can check that only the first
// cntButton of them are drawn.
dialogs::CheckAllBox checkAllBox(Long cntButton, Long defaultButton) {
  return dialogs::CheckAllBox(u"Delete the point?", u"Points", true, u"For all", cntButton,
                              {u"Yes", u"No", u"Stop"}, defaultButton, true);
}

// With a null input there is nothing to read, so each box returns its default: kDefButton2 picks
// No, and without it the first button, Yes, answers.
TEST(TerminalBox, WithoutATerminalTheDefaultAnswers) {
  Drawn drawn;
  TerminalUserInterface ui(drawn.stream(), nullptr);
  EXPECT_EQ(ui.msgBox(u"Saved.", mb::kOk, u"Survey"), mb::kIdOk);
  EXPECT_EQ(ui.msgBox(u"Overwrite?", mb::kYesNo | mb::kDefButton2, u"Survey"), mb::kIdNo);
  EXPECT_EQ(ui.msgBox(u"Overwrite?", mb::kYesNo, u"Survey"), mb::kIdYes);
  const std::string text = drawn.text();
  EXPECT_NE(text.find("+- Survey -"), std::string::npos) << text;
  EXPECT_NE(text.find("| Saved."), std::string::npos) << text;
  EXPECT_NE(text.find("< OK >"), std::string::npos) << text;
  EXPECT_NE(text.find("<[N]o>"), std::string::npos) << text;
  EXPECT_NE(text.find("<[Y]es>"), std::string::npos) << text;
}

// count is used as both the button count and the default, so with no input the result is count.
// For example, with count 2 the text holds " <2: " but no "3: ".
TEST(TerminalBox, TheCheckAllBoxShowsOnlyTheCallersButtons) {
  for (const Long count : {1, 2, 3}) {
    SCOPED_TRACE(count);
    Drawn drawn;
    TerminalUserInterface ui(drawn.stream(), nullptr);
    auto box = checkAllBox(count, count);
    ui.runCheckAllBox(box);
    EXPECT_EQ(box.result(), count);
    const std::string text = drawn.text();
    EXPECT_EQ(text.find("OK"), std::string::npos) << text;
    EXPECT_NE(text.find("[ ] For all"), std::string::npos) << text;
    EXPECT_NE(text.find(" <" + std::to_string(count) + ": "), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(count + 1) + ": "), std::string::npos) << text;
  }
}

TEST(TerminalBox, RepliesTypedAtATerminal) {
  // A root without /dev/pts (a bare chroot, some containers) has no terminal to type into.
  if (!Terminal().ok()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  struct Case {
    const char* keys;
    Long result;
  };
  // Each "x" line toggles For all, which adds ten to the result: "x", then 2, gives 12, while two
  // toggles, then 1, gives 1. Escape gives 0, and 9 is not a button.
  const Case checkAll[] = {
      {"3\n", 3},   {"x\n2\n", 12}, {"x\nx\n1\n", 1}, {"\n", 2},  // Enter: the default button
      {"esc\n", 0}, {"9\n1\n", 1},                                // not a button: asked again
  };
  for (const auto& c : checkAll) {
    SCOPED_TRACE(c.keys);
    // A fresh terminal for each case keeps unread keys from an earlier case out of this one.
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    Drawn drawn;
    TerminalUserInterface ui(drawn.stream(), terminal.input());
    // The keys are typed before the box runs and wait in the terminal's buffer until the backend
    // reads them.
    terminal.type(c.keys);
    auto box = checkAllBox(3, 2);
    ui.runCheckAllBox(box);
    EXPECT_EQ(box.result(), c.result);
  }
  // "maybe" is neither answer, so the question is asked again, and the following "Y" is accepted
  // in upper case. A bare Enter picks the style's default button.
  const struct {
    const char* keys;
    Long style;
    Long answer;
  } questions[] = {
      {"y\n", mb::kYesNo | mb::kDefButton2, mb::kIdYes},
      {"n\n", mb::kYesNo, mb::kIdNo},
      {"\n", mb::kYesNo | mb::kDefButton2, mb::kIdNo},
      {"maybe\nY\n", mb::kYesNo | mb::kDefButton2, mb::kIdYes},
      {"\n", mb::kOk, mb::kIdOk},
  };
  for (const auto& q : questions) {
    SCOPED_TRACE(q.keys);
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    Drawn drawn;
    TerminalUserInterface ui(drawn.stream(), terminal.input());
    terminal.type(q.keys);
    EXPECT_EQ(ui.msgBox(u"Overwrite?", q.style, u"Survey"), q.answer);
  }
}

}  // namespace
}  // namespace ra_riz
