#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_strings.h"
#include "ra_riz/qt/qt_user_interface.h"
#include "ra_riz/services/services.h"
#include "tests/qt/modal_driver.h"

namespace ra_riz::qt {
namespace {

using testing::whenModal;

struct BoxCase {
  const char* name;
  Long style;
  // The button the user clicks; NoButton: presses Enter (the default button).
  QMessageBox::StandardButton click;
  QMessageBox::StandardButton expectedDefault;
  QMessageBox::Icon expectedIcon;
  Long expectedAnswer;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, StyleButtonsAndAnswer) {
  const BoxCase& c = GetParam();
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QString title;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    buttons = box->standardButtons();
    if (box->defaultButton() != nullptr) defaultButton = box->standardButton(box->defaultButton());
    icon = box->icon();
    text = box->text();
    title = box->windowTitle();
    if (c.click == QMessageBox::NoButton) {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      box->button(c.click)->click();
    }
  });
  const Long answer = QtUserInterface().msgBox(u"First line\r\nSecond line", c.style, u"Caption");
  EXPECT_EQ(answer, c.expectedAnswer);
  const bool yesNo = (c.style & 0xF) == 4;
  EXPECT_EQ(buttons, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
  EXPECT_EQ(defaultButton, c.expectedDefault);
  EXPECT_EQ(icon, c.expectedIcon);
  EXPECT_EQ(text, QStringLiteral("First line\nSecond line"));
  EXPECT_EQ(title, QStringLiteral("Caption"));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxes,
    ::testing::Values(
        BoxCase{"plain", 0, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon, 1},
        BoxCase{"warning", 48, QMessageBox::NoButton, QMessageBox::Ok, QMessageBox::Warning, 1},
        BoxCase{"yesDefaultEnter", 4, QMessageBox::NoButton, QMessageBox::Yes, QMessageBox::NoIcon,
                6},
        BoxCase{"yesDefaultNo", 4, QMessageBox::No, QMessageBox::Yes, QMessageBox::NoIcon, 7},
        BoxCase{"noDefaultEnter", 260, QMessageBox::NoButton, QMessageBox::No, QMessageBox::NoIcon,
                7},
        BoxCase{"noDefaultYes", 260, QMessageBox::Yes, QMessageBox::No, QMessageBox::NoIcon, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxFromAWorker, AnsweredOnTheGuiThread) {
  const auto previous =
      platform::install(std::shared_ptr<UserInterface>(std::make_shared<QtUserInterface>()));
  bool onGuiThread = false;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    onGuiThread = QThread::currentThread() == qApp->thread();
    box->button(QMessageBox::Yes)->click();
  });
  Boolean sure = false;
  testing::runOffGuiThread(
      [&] { sure = clsMix::create()->fAreYouSure(u"Sure?", u"Worker", false); });
  platform::install(previous);
  EXPECT_TRUE(onGuiThread);
  EXPECT_TRUE(sure);
}

// Every text reaches Qt with all its units, as hosts typed them: a leading U+FEFF
// or U+FFFE is not a byte-order mark here, and lone surrogates and NULs stay.
TEST(QtText, EveryCodeUnitReachesTheWidgetAndComesBack) {
  const String cases[] = {String(u"\uFEFFPoint 12"), String(u"\uFFFEab"),
                          String{u'a', 0xD800, u'b'}, String(u"a\0b", 3),
                          String(1, char16_t{0xDC00})};
  for (const String& text : cases) {
    EXPECT_EQ(fromQString(toQString(text)), text);
    QLabel label;
    label.setText(toQString(text));
    EXPECT_EQ(fromQString(label.text()), text);
  }
}

// Qt's own buttons speak the library's language (Hungarian until one is chosen).
TEST(QtTranslations, QtsOwnTextsFollowTheLibrarysLanguage) {
  install();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
            QString::fromUtf8("M\u00E9gse"));
  install();  // once is enough: the second finds the texts translated
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
            QString::fromUtf8("M\u00E9gse"));
  platform::install(std::shared_ptr<UserInterface>());
  platform::install(std::shared_ptr<const Screen>());
  platform::install(std::shared_ptr<CommonDialogs>());
}

}  // namespace
}  // namespace ra_riz::qt
