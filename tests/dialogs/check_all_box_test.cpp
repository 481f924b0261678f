/*
 * Tests the check-all message box: clsMix::msgBoxWithChkAll and fAreYouSure, plus
 * dialogs::CheckAllBox and dialogs::CheckAllMembers driven directly. Each fixture test scripts the
 * sandbox's user interface with clicks, key presses, close requests and button presses, calls the
 * box, then checks the returned number and what the window recorded: title, focus, close requests,
 * captions and the placement of every control. The layout cases follow the sizing rules with
 * numbers worked by hand. The language test swaps in a watching interface to see the box's runtime
 * subscription while it is shown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs_test_support.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/services/check_all_window.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

using testing::CheckAllStep;
using Kind = testing::CheckAllStep::Kind;

class CheckAllBoxTest : public ::testing::Test {
 protected:
  // One shown box: the test scripts it, shows it and reads what the window saw.
  testing::ShownCheckAllBox shown() {
    // Expects exactly one box recorded since the last clear.
    const auto boxes = sandbox.ui().checkAllBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    // Falls back to an empty box so that back() is never called on an empty list after the failed
    // expectation.
    return boxes.empty() ? testing::ShownCheckAllBox{} : boxes.back();
  }

  testing::Sandbox sandbox;
  // Each test gets its own clsMix, created after the sandbox.
  std::shared_ptr<clsMix> mix = clsMix::create();
};

// One scripted run of msgBoxWithChkAll and the number it must return.
struct ResultCase {
  const char* name;
  Long cntButton;
  Long defaultButton;
  Boolean showChkAll;
  Boolean enableEsc;
  std::vector<CheckAllStep> script;
  // The pressed button's 1-based number plus 10 when the box is checked, or 0 when Escape or a
  // close request ends the box.
  Long result;
};

TEST_F(CheckAllBoxTest, ResultFoldsTheCheckBoxIntoThePressedButton) {
  // Press takes a 0-based button index, so Press 2 answers 3. Click 1 checks the box and Click 0
  // unchecks it. Key 27 is Escape. With the box checked, Press 2 gives 3 + 10 = 13.
  const ResultCase cases[] = {
      {"press the only button", 1, 1, true, true, {{Kind::Press, 0}}, 1},
      {"click, then press", 1, 1, true, true, {{Kind::Click, 1}, {Kind::Press, 0}}, 11},
      {"Escape", 1, 1, true, true, {{Kind::Key, 27}}, 0},
      {"Escape with the box checked", 1, 1, true, true, {{Kind::Click, 1}, {Kind::Key, 27}}, 0},
      {"close box", 1, 1, true, true, {{Kind::CloseRequest, 0}}, 0},
      {"check then uncheck",
       2,
       1,
       true,
       true,
       {{Kind::Click, 1}, {Kind::Click, 0}, {Kind::Press, 1}},
       2},
      {"third with the box checked", 3, 2, true, true, {{Kind::Click, 1}, {Kind::Press, 2}}, 13},
      {"other keys leave the box open",
       2,
       1,
       true,
       true,
       {{Kind::Key, 13}, {Kind::Key, 32}, {Kind::Press, 1}},
       2},
      {"Escape disabled",
       3,
       1,
       true,
       false,
       {{Kind::Key, 27}, {Kind::CloseRequest, 0}, {Kind::Press, 2}},
       3},
      {"Escape disabled, then checked",
       2,
       2,
       true,
       false,
       {{Kind::Key, 27}, {Kind::Click, 1}, {Kind::Press, 0}},
       11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's recorded boxes and script before the next case.
    sandbox.ui().clear();
    sandbox.ui().scriptCheckAll(c.script);
    EXPECT_EQ(mix->msgBoxWithChkAll(u"Q", u"T", c.showChkAll, u"", c.cntButton, u"", u"", u"",
                                    c.defaultButton, c.enableEsc),
              c.result);
  }
}

TEST_F(CheckAllBoxTest, DefaultsShowOneButtonAndAVisibleCheckBoxThatEscapeCloses) {
  sandbox.ui().scriptCheckAll({{Kind::CloseRequest, 0}});
  EXPECT_EQ(mix->msgBoxWithChkAll(u"Go on?"), 0);
  const auto box = shown();
  EXPECT_EQ(box.title, u"");
  EXPECT_EQ(box.focus, 0);
  // The one close request was allowed, and it ended the box with 0.
  EXPECT_EQ(box.closeRequestsAllowed, std::vector<bool>{true});
  EXPECT_TRUE(box.layout.checkBox.visible);
  EXPECT_EQ(box.layout.checkBox.caption, u"");
  EXPECT_TRUE(box.layout.buttons[0].visible);
  EXPECT_FALSE(box.layout.buttons[1].visible);
  EXPECT_FALSE(box.layout.buttons[2].visible);
  EXPECT_EQ(box.layout.buttons[0].caption, u"");
}

TEST_F(CheckAllBoxTest, WithoutEscapeOnlyAButtonEndsTheBox) {
  sandbox.ui().scriptCheckAll({{Kind::CloseRequest, 0},
                               {Kind::Key, 27},
                               {Kind::CloseRequest, 0},
                               {Kind::Click, 1},
                               {Kind::Press, 0}});
  // With Escape disabled, the close requests and key 27 are all ignored. Click 1 then Press 0
  // gives 1 + 10 = 11.
  EXPECT_EQ(mix->msgBoxWithChkAll(u"Q", u"T", true, u"all", 2, u"a", u"b", u"", 2, false), 11);
  // Only the two close requests are recorded, both refused. The Escape key adds no entry.
  EXPECT_EQ(shown().closeRequestsAllowed, (std::vector<bool>{false, false}));
}

TEST_F(CheckAllBoxTest, TheDefaultButtonGetsTheFocusAndAnswersAnUnscriptedBox) {
  for (Long defaultButton : {1, 2, 3}) {
    sandbox.ui().clear();
    // With no script, the box answers its default button, unchecked.
    EXPECT_EQ(mix->msgBoxWithChkAll(u"Q", u"", true, u"", 3, u"", u"", u"", defaultButton),
              defaultButton);
    // Focus is the 0-based index of the default button.
    EXPECT_EQ(shown().focus, defaultButton - 1);
  }
}

TEST_F(CheckAllBoxTest, BadButtonArgumentsRaise1001BeforeAnythingIsShown) {
  struct Case {
    Long cntButton;
    Long defaultButton;
    const char16_t* source;
  };
  // The button count is checked first and must be 1 to 3 (source /1), so {0, 5} and {4, 4} still
  // report /1. The default must then lie in 1..count (source /2).
  const Case cases[] = {
      {0, 1, u"frmMsgBoxWithChkAll/1"},         {4, 1, u"frmMsgBoxWithChkAll/1"},
      {-1, 1, u"frmMsgBoxWithChkAll/1"},        {0, 5, u"frmMsgBoxWithChkAll/1"},
      {4, 4, u"frmMsgBoxWithChkAll/1"},         {2, 3, u"frmMsgBoxWithChkAll/2"},
      {3, 0, u"frmMsgBoxWithChkAll/2"},         {1, 2, u"frmMsgBoxWithChkAll/2"},
      {1, INT32_MIN, u"frmMsgBoxWithChkAll/2"},
  };
  const int subscribers = sandbox.runtime().liveSubscribers();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cntButton << " buttons, default " << c.defaultButton);
    const auto error = test::raised([&] {
      mix->msgBoxWithChkAll(u"Q", u"", true, u"", c.cntButton, u"", u"", u"", c.defaultButton);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), 1001);
    EXPECT_EQ(error->source(), c.source);
    EXPECT_EQ(error->description(), defaultErrorText(1001));
  }
  // No box was shown, and no runtime subscription was left behind by any failing call.
  EXPECT_TRUE(sandbox.ui().checkAllBoxes().empty());
  EXPECT_EQ(sandbox.runtime().liveSubscribers(), subscribers);
}

// Layouts worked out by hand from the window's rules, for the metrics the window
// reports (label size, frame height, border width).
struct LayoutCase {
  const char* name;
  Double labelWidth, labelHeight, frameHeight, borderWidth;
  Long cntButton;
  Boolean showChkAll;
  Double windowWidth, windowHeight;
  Double labelLeft;
  Double buttonTop;
  Double buttonLefts[3];
  Double checkTop, checkWidth;
};

TEST_F(CheckAllBoxTest, LayoutPlacesEveryControl) {
  // Window width is the wider of the label and the button row, plus 200. The height is frame + 100
  // + label + 250 + (330 + 100 if checked) + 330 + 50; for the first case, 400 + 100 + 600 + 250 +
  // 430 + 330 + 50 = 2160.
  const LayoutCase cases[] = {
      // Row 3 * 1215 + 2 * 200 = 4045 is wider than the label: 4245.
      {"three short buttons",
       1500,
       600,
       400,
       60,
       3,
       true,
       4245,
       2160,
       1342.5,
       1380,
       {70, 1485, 2900},
       950,
       3985},
      // The label is wider than the row: label width + 200.
      {"long label, one button, no check box",
       6000,
       900,
       450,
       90,
       1,
       false,
       6200,
       2080,
       55,
       1250,
       {2447.5, 3862.5, 5277.5},
       820,
       5910},
      {"two buttons",
       1000,
       480,
       390,
       0,
       2,
       true,
       2830,
       2030,
       915,
       1260,
       {100, 1515, 2930},
       830,
       2630},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox.ui().clear();
    sandbox.ui().checkAllMetrics(c.labelWidth, c.labelHeight, c.frameHeight, c.borderWidth);
    mix->msgBoxWithChkAll(u"Prompt", u"Title", c.showChkAll, u"For all", c.cntButton, u"Yes", u"No",
                          u"Stop");
    const auto box = shown();
    const auto& l = box.layout;
    EXPECT_EQ(l.windowWidth, c.windowWidth);
    EXPECT_EQ(l.windowHeight, c.windowHeight);

    // Centred in the window width minus the border width: (4245 - 60 - 1500) / 2 = 1342.5.
    EXPECT_EQ(l.label.left, c.labelLeft);
    EXPECT_EQ(l.label.top, 100);
    EXPECT_EQ(l.label.width, c.labelWidth);
    EXPECT_EQ(l.label.height, c.labelHeight);
    EXPECT_EQ(l.label.caption, u"\r\nPrompt\r\n");
    EXPECT_EQ(box.labelText, u"\r\nPrompt\r\n");
    EXPECT_EQ(box.title, u"Title");

    const char16_t* captions[] = {u"Yes", u"No", u"Stop"};
    for (Long i = 0; i < 3; ++i) {
      SCOPED_TRACE(::testing::Message() << "button " << i);
      // Hidden buttons still get their captions and slots, 1415 apart, continuing the centred row,
      // for example 2447.5, 3862.5, 5277.5.
      EXPECT_EQ(l.buttons[i].visible, i < c.cntButton);
      EXPECT_EQ(l.buttons[i].caption, captions[i]);
      EXPECT_EQ(l.buttons[i].top, c.buttonTop);
      EXPECT_EQ(l.buttons[i].left, c.buttonLefts[i]);
      EXPECT_EQ(l.buttons[i].width, 1215);
      EXPECT_EQ(l.buttons[i].height, 330);
    }

    EXPECT_EQ(l.checkBox.visible, c.showChkAll);
    EXPECT_EQ(l.checkBox.caption, u"For all");
    EXPECT_EQ(l.checkBox.left, 100);
    // A hidden check box keeps a top of button top - 430; for example 1250 - 430 = 820.
    EXPECT_EQ(l.checkBox.top, c.checkTop);
    // Window width minus border minus 200; for example 4245 - 60 - 200 = 3985.
    EXPECT_EQ(l.checkBox.width, c.checkWidth);
    EXPECT_EQ(l.checkBox.height, 330);

    // Top to bottom: 100, prompt, 250, (check box, 100,) buttons, 50.
    const Double innerHeight = c.windowHeight - c.frameHeight;
    const Double afterPrompt = l.label.top + l.label.height + 250;
    EXPECT_EQ(c.showChkAll ? l.checkBox.top : l.buttons[0].top, afterPrompt);
    EXPECT_EQ(l.buttons[0].top + 330 + 50, innerHeight);
  }
}

// A backend that measures its captions widens a button past the design width,
// never narrows it; the row stays centred with 200 between buttons.
TEST(CheckAllBoxLayoutTest, ButtonsGrowToTheirCaptionsAndNeverShrink) {
  // Two visible buttons, the first with a caption wider than the design width.
  dialogs::CheckAllBox box(u"P", u"T", true, u"", 2, {u"Overwrite for all", u"No", u""}, 1, true);
  // Takes the label width, label height, frame height and the measured caption width of each of
  // the three buttons.
  box.sizeWindow(1000, 480, 390, {2000, 500, 9000});
  const auto& l = box.layout();
  EXPECT_EQ(l.windowWidth, 2000 + 200 + 1215 + 200);  // the hidden third counts for nothing
  // Passes a client width with a 10 border and the inner height without the 390 frame.
  box.placeControls(l.windowWidth - 10, l.windowHeight - 390);
  EXPECT_EQ(l.buttons[0].width, 2000);
  EXPECT_EQ(l.buttons[1].width, 1215);
  // The row is 2000 + 200 + 1215 = 3415 wide, centred in 3605: (3605 - 3415) / 2 = 95.
  EXPECT_EQ(l.buttons[0].left, 95);
  EXPECT_EQ(l.buttons[1].left, 95 + 2000 + 200);
  EXPECT_FALSE(l.buttons[2].visible);

  // Captions that fit give the design layout.
  box.sizeWindow(1000, 480, 390, {1215, 300, 0});
  // Caption widths of 300 and 0 still leave every button at 1215.
  EXPECT_EQ(l.windowWidth, 2 * 1215 + 200 + 200);
}

TEST_F(CheckAllBoxTest, HidingTheCheckBoxSavesItsHeightPlus100) {
  // Arbitrary metrics. Only the difference between the two boxes matters.
  sandbox.ui().checkAllMetrics(2345, 777, 433, 17);
  mix->msgBoxWithChkAll(u"Q", u"", true, u"", 2);
  mix->msgBoxWithChkAll(u"Q", u"", false, u"", 2);
  const auto boxes = sandbox.ui().checkAllBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].layout.windowHeight - boxes[1].layout.windowHeight, 330 + 100);
  EXPECT_EQ(boxes[0].layout.windowWidth, boxes[1].layout.windowWidth);
}

TEST_F(CheckAllBoxTest, EachCallStartsUnchecked) {
  sandbox.ui().scriptCheckAll({{Kind::Click, 1}, {Kind::Press, 0}});
  // The click checks only this box; the second call, run without it, answers 1, not 11.
  EXPECT_EQ(mix->msgBoxWithChkAll(u"Q"), 11);
  EXPECT_EQ(mix->msgBoxWithChkAll(u"Q"), 1);
}

// Looks at the language runtime from inside the modal run.
class WatchingUserInterface : public testing::RecordingUserInterface {
 public:
  explicit WatchingUserInterface(testing::ScriptedLanguageRuntime& runtime) : runtime_(runtime) {}
  // Records the subscriber count and language as the box is shown, then raises a language change,
  // before handing the box on to the recording run.
  void runCheckAllBox(dialogs::CheckAllBox& box) override {
    subscribersWhileShown = runtime_.liveSubscribers();
    languageOnLoad = frame::currentMessageLanguage();
    runtime_.raise(2057, u"English");
    languageAfterChange = frame::currentMessageLanguage();
    RecordingUserInterface::runCheckAllBox(box);
  }
  // Stays -1 unless the box was actually run through this interface.
  int subscribersWhileShown = -1;
  Long languageOnLoad = 0;
  Long languageAfterChange = 0;

 private:
  testing::ScriptedLanguageRuntime& runtime_;
};

TEST_F(CheckAllBoxTest, FollowsTheLanguageOnlyWhileShownAndDoesNotApplyItOnLoad) {
  auto watcher = std::make_shared<WatchingUserInterface>(sandbox.runtime());
  // install returns the previous interface, which is put back after the thread ends.
  const auto previous = platform::install(std::shared_ptr<UserInterface>(watcher));
  // A thread without a clsMix, so the box is the only subscriber of its own.
  testing::onFreshThread([&] {
    sandbox.runtime().setCurrent(2074, u"Serbian");
    const Long before = frame::currentMessageLanguage();
    const int subscribers = sandbox.runtime().liveSubscribers();
    // Unscripted, so the box answers its default button 1.
    EXPECT_EQ(dialogs::CheckAllMembers().msgBoxWithChkAll(u"Q"), 1);
    EXPECT_EQ(watcher->subscribersWhileShown, subscribers + 1);
    // The language set before the call is unchanged while the box loads.
    EXPECT_EQ(watcher->languageOnLoad, before);
    EXPECT_EQ(watcher->languageAfterChange, 2057);
    EXPECT_EQ(sandbox.runtime().liveSubscribers(), subscribers);
  });
  platform::install(previous);
}

TEST_F(CheckAllBoxTest, AreYouSureAsksYesNoWithTheRightDefault) {
  struct Case {
    Boolean bDefYes;
    std::optional<Long> answer;  // none: the double's own OK
    Long style;
    Boolean result;
  };
  // The default-no style is the default-yes style plus 256. Answer 6 gives true, 7 gives false,
  // and an unanswered box gives false.
  const Case cases[] = {
      {true, 6, 4, true},     {false, 6, 260, true},          {true, 7, 4, false},
      {false, 7, 260, false}, {true, std::nullopt, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "default yes " << c.bDefYes << ", answer " << c.answer.value_or(0));
    sandbox.ui().clear();
    if (c.answer) sandbox.ui().answer(*c.answer);
    EXPECT_EQ(mix->fAreYouSure(u"Delete it?", u"Files", c.bDefYes), c.result);
    ASSERT_EQ(sandbox.ui().boxes().size(), 1u);
    // One plain box is shown with the prompt, the style and the title.
    EXPECT_EQ(sandbox.ui().boxes()[0], (testing::ShownBox{u"Delete it?", c.style, u"Files"}));
  }
}

}  // namespace
}  // namespace ra_riz
