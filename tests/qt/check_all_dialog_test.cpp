/*
 * Tests the check-all message box as shown through Qt. A dialogs::CheckAllBox model is run by
 * QtUserInterface::runCheckAllBox, and whenModal registers a callback that runs once the modal
 * QDialog is up. There the test records what it sees and then clicks or types to end the run.
 * Afterwards box.result() holds the answer: the button's 1-based number plus 10 when the check box
 * was ticked, or 0 for Escape or the close box. Layout checks convert the model's twips to pixels
 * with the primary screen's logical DPI.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/dialogs/check_all_box.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/internal/gui_thread.h"
#include "ra_riz/qt/qt_user_interface.h"
#include "ra_riz/services/services.h"
#include "tests/qt/modal_driver.h"

namespace ra_riz::qt {
namespace {

using testing::whenModal;

// What look() records from the open dialog, for checks made after the run has ended.
struct Seen {
  QRect window;
  QRect frame;
  std::map<QString, QRect> geometry;
  std::map<QString, bool> visible;
  std::map<QString, QString> text;
  QString focus;
  bool modal = false;
  bool fixed = false;
  bool minMaxButtons = true;
  QString title;
};

// Object names by which the tests find the prompt label, the check box and up to three buttons.
const QStringList kControls = {QStringLiteral("lblPrompt"), QStringLiteral("chkAll"),
                               QStringLiteral("cmd0"), QStringLiteral("cmd1"),
                               QStringLiteral("cmd2")};

// A control missing by name fails the test and is left out of the maps; the window and frame
// rectangles together give the size of the decorations.
Seen look(QDialog* dialog) {
  Seen seen;
  seen.window = dialog->geometry();
  seen.frame = dialog->frameGeometry();
  for (const QString& name : kControls) {
    auto* widget = dialog->findChild<QWidget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    if (widget == nullptr) continue;
    seen.geometry[name] = widget->geometry();
    seen.visible[name] = widget->isVisibleTo(dialog);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) seen.text[name] = button->text();
  }
  if (dialog->focusWidget() != nullptr) seen.focus = dialog->focusWidget()->objectName();
  seen.modal = dialog->isModal();
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  seen.fixed = dialog->minimumSize() == dialog->maximumSize();
  seen.minMaxButtons = dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint) ||
                       dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
  seen.title = dialog->windowTitle();
  return seen;
}

// Twips are 1440 to the inch, rounded to the nearest pixel: 4245 twips at 96 DPI are 4245 * 96 /
// 1440 = 283 pixels.
int px(Double twips, Double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440)); }

class CheckAllDialogTest : public ::testing::Test {
 protected:
  // Installs the Qt user interface before each test.
  void SetUp() override { install(); }
  // Afterwards the user interface, screen and common dialogs are left uninstalled, so no test
  // inherits another's services.
  void TearDown() override {
    platform::install(std::shared_ptr<UserInterface>());
    platform::install(std::shared_ptr<const Screen>());
    platform::install(std::shared_ptr<CommonDialogs>());
  }
};

TEST_F(CheckAllDialogTest, WindowFollowsTheModelLayoutInPixels) {
  for (const bool showChkAll : {true, false}) {
    SCOPED_TRACE(showChkAll);
    // Three buttons, default 2, Escape allowed; the test clicks cmd2, the third button, and no box
    // is ticked, so the result is 3.
    dialogs::CheckAllBox box(u"Delete point 1021?", u"Batch", showChkAll, u"Same for all", 3,
                             {u"Yes", u"No", u"Stop"}, 2, true);
    Seen seen;
    // The callback copies what it sees before clicking, since the click ends the run.
    whenModal<QDialog>([&](QDialog* dialog) {
      seen = look(dialog);
      dialog->findChild<QPushButton*>(QStringLiteral("cmd2"))->click();
    });
    QtUserInterface().runCheckAllBox(box);

    const Double dpiX = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const Double dpiY = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const auto& layout = box.layout();
    // The model's window size includes the frame, so the client size is compared with the
    // converted size less the decorations measured on the dialog.
    const int frameW = seen.frame.width() - seen.window.width();
    const int frameH = seen.frame.height() - seen.window.height();
    EXPECT_EQ(seen.window.width(), px(layout.windowWidth, dpiX) - frameW);
    EXPECT_EQ(seen.window.height(), px(layout.windowHeight, dpiY) - frameH);
    auto expectAt = [&](const QString& name, const dialogs::CheckAllLayout::Box& b) {
      SCOPED_TRACE(name.toStdString());
      EXPECT_EQ(seen.geometry[name],
                QRect(px(b.left, dpiX), px(b.top, dpiY), px(b.width, dpiX), px(b.height, dpiY)));
      EXPECT_EQ(seen.visible[name], b.visible);
    };
    expectAt(QStringLiteral("lblPrompt"), layout.label);
    expectAt(QStringLiteral("chkAll"), layout.checkBox);
    expectAt(QStringLiteral("cmd0"), layout.buttons[0]);
    expectAt(QStringLiteral("cmd1"), layout.buttons[1]);
    expectAt(QStringLiteral("cmd2"), layout.buttons[2]);
    // Three buttons in a row decide the width of a short prompt: 4245 twips.
    if (seen.geometry[QStringLiteral("lblPrompt")].width() * 1440 / dpiX < 3845) {
      EXPECT_EQ(layout.windowWidth, 4245);
    }
    EXPECT_EQ(seen.text[QStringLiteral("cmd2")], QStringLiteral("Stop"));
    EXPECT_EQ(seen.text[QStringLiteral("chkAll")], QStringLiteral("Same for all"));
    EXPECT_EQ(seen.title, QStringLiteral("Batch"));
    // The focus starts on the default button; default 2 with zero-based names is cmd1.
    EXPECT_EQ(seen.focus, QStringLiteral("cmd1"));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.fixed);
    EXPECT_FALSE(seen.minMaxButtons);
    EXPECT_EQ(box.result(), 3);
  }
}

TEST_F(CheckAllDialogTest, LongPromptWidensTheWindowToTheLabel) {
  // Forty capital Ws make the label wider than one button, so the label sets the window width.
  const String prompt(40, u'W');
  dialogs::CheckAllBox box(prompt, u"", true, u"", 1, {}, 1, true);
  int labelWidth = 0;
  int windowWidth = 0;
  int frameWidth = 0;
  whenModal<QDialog>([&](QDialog* dialog) {
    labelWidth = dialog->findChild<QLabel*>(QStringLiteral("lblPrompt"))->width();
    windowWidth = dialog->width();
    frameWidth = dialog->frameGeometry().width() - dialog->width();
    dialog->findChild<QPushButton*>(QStringLiteral("cmd0"))->click();
  });
  QtUserInterface().runCheckAllBox(box);
  const Double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  // Expected: the label width back in twips plus 200 twips, converted to pixels, less the frame.
  EXPECT_EQ(windowWidth, px(labelWidth * 1440 / dpi + 200, dpi) - frameWidth);
}

// A prompt that would make the box wider than the screen wraps to its width, and
// a caption wider than the design's button widens its button: nothing is cut.
TEST_F(CheckAllDialogTest, LongPromptWrapsToTheScreenAndButtonsFitTheirCaptions) {
  String prompt;
  // Sixty copies of the sentence are far too wide for one line on any screen.
  for (int i = 0; i < 60; ++i) prompt += u"Fel\u00FCl\u00EDrja a pontot? ";
  const String wide = u"Fel\u00FCl\u00EDr\u00E1s mindegyikre";
  dialogs::CheckAllBox box(prompt, u"", true, u"", 2, {wide, u"Nem"}, 1, true);
  QRect frame;
  QRect label;
  int labelHeightOneLine = 0;
  std::array<int, 2> widths{};
  std::array<int, 2> needed{};
  whenModal<QDialog>([&](QDialog* dialog) {
    frame = dialog->frameGeometry();
    auto* l = dialog->findChild<QLabel*>(QStringLiteral("lblPrompt"));
    label = l->geometry();
    // Three font lines tall would mean an unwrapped prompt; anything taller has wrapped.
    labelHeightOneLine = l->fontMetrics().height() * 3;  // the empty lines around it
    for (int i = 0; i < 2; ++i) {
      auto* b = dialog->findChild<QPushButton*>(QStringLiteral("cmd%1").arg(i));
      widths[static_cast<std::size_t>(i)] = b->width();
      needed[static_cast<std::size_t>(i)] = b->sizeHint().width();
    }
    dialog->findChild<QPushButton*>(QStringLiteral("cmd0"))->click();
  });
  QtUserInterface().runCheckAllBox(box);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(frame.width(), area.width());
  EXPECT_GT(label.height(), labelHeightOneLine) << "the prompt did not wrap";
  EXPECT_GE(label.left(), 0);
  // Each button is at least as wide as Qt's size hint for its caption, and the long first caption
  // makes the first button the wider one.
  EXPECT_GE(widths[0], needed[0]);
  EXPECT_GE(widths[1], needed[1]);
  EXPECT_GT(widths[0], widths[1]);
  // cmd0 without a tick gives 1.
  EXPECT_EQ(box.result(), 1);
}

// The requested button is the dialog's default, drawn so while the focus is away
// from the buttons; a focused button shows as the one Enter presses.
TEST_F(CheckAllDialogTest, TheRequestedButtonIsTheDefault) {
  // Default 2 makes cmd1 the default, both at the start and after the focus moves to the check
  // box.
  dialogs::CheckAllBox box(u"Prompt", u"", true, u"All", 3, {u"A", u"B", u"C"}, 2, true);
  std::vector<bool> atStart;
  std::vector<bool> onCheckBox;
  whenModal<QDialog>([&](QDialog* dialog) {
    auto defaults = [dialog] {
      std::vector<bool> seen;
      for (int i = 0; i < 3; ++i) {
        seen.push_back(
            dialog->findChild<QPushButton*>(QStringLiteral("cmd%1").arg(i))->isDefault());
      }
      return seen;
    };
    atStart = defaults();
    dialog->findChild<QCheckBox*>(QStringLiteral("chkAll"))->setFocus();
    onCheckBox = defaults();
    dialog->done(0);
  });
  QtUserInterface().runCheckAllBox(box);
  EXPECT_EQ(atStart, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(onCheckBox, (std::vector<bool>{false, true, false}));
}

// What the user does, in order: "check" toggles the box, "esc" presses Escape on
// the focused control, "close" asks the window to close through its close box, a
// digit presses that button, "enter" presses Enter.
struct ResultCase;
void PrintTo(const ResultCase& c, std::ostream* os);

struct ResultCase {
  const char* name;
  bool showChkAll;
  Long cntButton;
  Long defaultButton;
  bool enableEsc;
  std::vector<std::string> steps;
  Long expected;
  // Only checked when Escape is disabled; then Escape and the close box must leave the dialog
  // open.
  bool staysOpenAfterRefusal;
};

// Lets gtest print each case by its name.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class CheckAllResults : public CheckAllDialogTest,
                        public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CheckAllResults, EventsReachTheModel) {
  const ResultCase& c = GetParam();
  dialogs::CheckAllBox box(u"Prompt", u"Title", c.showChkAll, u"All", c.cntButton,
                           {u"A", u"B", u"C"}, c.defaultButton, c.enableEsc);
  // Stays true unless a refused Escape or close is seen to close the dialog.
  bool refusedAndOpen = true;
  whenModal<QDialog>([&](QDialog* dialog) {
    for (const std::string& step : c.steps) {
      // Steps after the dialog has closed are skipped, so none acts on a closed box.
      if (!dialog->isVisible()) break;
      if (step == "check") {
        dialog->findChild<QCheckBox*>(QStringLiteral("chkAll"))->click();
      } else if (step == "esc") {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        if (!c.enableEsc) refusedAndOpen = refusedAndOpen && dialog->isVisible();
      } else if (step == "close") {
        // close() returns false when the dialog refuses to close.
        const bool closed = dialog->close();
        if (!c.enableEsc) refusedAndOpen = refusedAndOpen && !closed && dialog->isVisible();
      } else if (step == "enter") {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
      } else {
        // A digit clicks the zero-based button of that number.
        dialog->findChild<QPushButton*>(QStringLiteral("cmd") + QString::fromStdString(step))
            ->click();
      }
    }
  });
  QtUserInterface().runCheckAllBox(box);
  EXPECT_EQ(box.result(), c.expected);
  if (c.staysOpenAfterRefusal) {
    EXPECT_TRUE(refusedAndOpen);
  }
}

// Traced: "third" ticks the box and clicks cmd2, so 3 + 10 = 13; "checkedTwice" ticks and unticks,
// so cmd1 gives 2; in "escapeAndCloseRefused" Escape and the close box do nothing, then a tick and
// cmd1 give 12. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAllResults,
    ::testing::Values(
        ResultCase{"button", true, 1, 1, true, {"0"}, 1, false},
        ResultCase{"checked", true, 1, 1, true, {"check", "0"}, 11, false},
        ResultCase{"checkedTwice", true, 2, 1, true, {"check", "check", "1"}, 2, false},
        ResultCase{"third", true, 3, 2, true, {"check", "2"}, 13, false},
        ResultCase{"enterPressesDefault", false, 3, 2, true, {"enter"}, 2, false},
        ResultCase{"escape", true, 2, 1, true, {"check", "esc"}, 0, false},
        ResultCase{"closeBox", true, 2, 1, true, {"close"}, 0, false},
        ResultCase{
            "escapeAndCloseRefused", true, 2, 2, false, {"esc", "close", "check", "1"}, 12, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys typed, one by one, into whatever has the focus: "Tab", "Backtab", "Return",
// "Enter" (the keypad's), "Space", "Escape". The focus starts on the default button;
// the tab order is the check box, then the buttons left to right.
struct KeyCase {
  const char* name;
  bool showChkAll;
  Long cntButton;
  Long defaultButton;
  bool enableEsc;
  const char* keys;
  Long expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name << ": " << c.keys; }

class CheckAllKeys : public CheckAllDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CheckAllKeys, TheFocusedControlTakesTheKeys) {
  const KeyCase& c = GetParam();
  const QStringList keys = QString::fromLatin1(c.keys).split(QLatin1Char(' '));
  // Keypad Enter carries the keypad modifier and Backtab carries Shift.
  static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> kKeys = {
      {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
      {QStringLiteral("Backtab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
      {QStringLiteral("Return"), {Qt::Key_Return, Qt::NoModifier}},
      {QStringLiteral("Enter"), {Qt::Key_Enter, Qt::KeypadModifier}},
      {QStringLiteral("Space"), {Qt::Key_Space, Qt::NoModifier}},
      {QStringLiteral("Escape"), {Qt::Key_Escape, Qt::NoModifier}},
  };
  dialogs::CheckAllBox box(u"Prompt", u"Title", c.showChkAll, u"All", c.cntButton,
                           {u"A", u"B", u"C"}, c.defaultButton, c.enableEsc);
  // Every key but the last must leave the box open; the last must close it.
  qsizetype typed = 0;
  bool openAtTheEnd = false;
  whenModal<QDialog>([&](QDialog* dialog) {
    for (const QString& name : keys) {
      // The ASSERT returns only from the callback; an unknown key name fails the test.
      ASSERT_TRUE(kKeys.contains(name)) << name.toStdString();
      // A key that closes the box early stops the loop, so typed falls short of the key count.
      if (!dialog->isVisible()) break;
      // Keys go to the focused control, or to the dialog itself when nothing has the focus.
      QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
      const auto& [key, modifiers] = kKeys.at(name);
      QTest::keyClick(target, key, modifiers);
      ++typed;
    }
    openAtTheEnd = dialog->isVisible();
    // A box still open after the last key is closed with done(0) so that the run returns;
    // openAtTheEnd then fails the test.
    if (openAtTheEnd) dialog->done(0);
  });
  QtUserInterface().runCheckAllBox(box);
  EXPECT_EQ(typed, keys.size()) << "closed too early";
  EXPECT_FALSE(openAtTheEnd) << "the last key left the box open";
  EXPECT_EQ(box.result(), c.expected);
}

// Traced for "checkBoxByTabThenButton", three buttons with default 1: the focus starts on cmd0,
// three Tabs go to cmd1, cmd2 and round to the check box, Space ticks it, Tab wraps to cmd0, and
// Return gives 1 + 10 = 11. With the check box hidden, Tab from cmd1 wraps straight to cmd0.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheckAllKeys,
    ::testing::Values(
        KeyCase{"returnPressesTheDefault", true, 3, 2, true, "Return", 2},
        KeyCase{"keypadEnterPressesTheDefault", true, 3, 3, true, "Enter", 3},
        KeyCase{"spacePressesTheDefault", true, 2, 1, true, "Space", 1},
        KeyCase{"returnAfterTab", true, 3, 2, true, "Tab Return", 3},
        KeyCase{"spaceAfterTwoTabs", true, 3, 1, true, "Tab Tab Space", 3},
        KeyCase{"checkBoxByTabThenButton", true, 3, 1, true, "Tab Tab Tab Space Tab Return", 11},
        KeyCase{"checkBoxByBacktab", true, 3, 2, true, "Backtab Backtab Space Tab Tab Enter", 12},
        KeyCase{"spaceTogglesBack", true, 1, 1, true, "Tab Space Space Tab Return", 1},
        // From the check box, Enter presses the default button, as in Qt's own boxes.
        KeyCase{"returnOnCheckBoxPressesTheDefault", true, 2, 1, true, "Tab Tab Return", 1},
        KeyCase{"returnOnCheckedBoxPressesTheDefault", true, 2, 2, true, "Tab Space Return", 12},
        KeyCase{"enterOnCheckedBoxPressesTheDefault", true, 3, 3, true, "Tab Space Enter", 13},
        KeyCase{"hiddenControlsSkipped", false, 2, 2, true, "Tab Return", 1},
        KeyCase{"escape", true, 2, 2, true, "Escape", 0},
        KeyCase{"escapeOnCheckedBox", true, 2, 1, true, "Tab Tab Space Escape", 0},
        KeyCase{"escapeRefused", true, 2, 1, false, "Escape Return", 1},
        KeyCase{"escapeRefusedOnCheckBox", true, 2, 2, false, "Tab Space Escape Tab Return", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckAllDialogTest, ShownOnTheGuiThreadForACallFromAnotherThread) {
  bool onGuiThread = false;
  whenModal<QDialog>([&](QDialog* dialog) {
    // The dialog must belong to, and run on, the application's GUI thread even though the call
    // came from a worker.
    onGuiThread = dialog->thread() == qApp->thread() && QThread::currentThread() == qApp->thread();
    dialog->findChild<QCheckBox*>(QStringLiteral("chkAll"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("cmd1"))->click();
  });
  Long result = -1;
  // The call runs on another thread; a tick and cmd1 make it return 12.
  testing::runOffGuiThread(
      [&] { result = clsMix::create()->msgBoxWithChkAll(u"From a worker", u"", true, u"", 2); });
  EXPECT_TRUE(onGuiThread);
  EXPECT_EQ(result, 12);
}

TEST(GuiThread, AnErrorComesBackToTheCallingThread) {
  bool caught = false;
  testing::runOffGuiThread([&] {
    try {
      // The Error thrown on the GUI thread must reach the worker's catch with its number intact.
      onGuiThread([] { throw Error(381); });
    } catch (const Error& e) {
      caught = e.number() == 381;
    }
  });
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace ra_riz::qt
