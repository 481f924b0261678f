#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/frame/messages.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_compat.h"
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

// A library window minimized alone comes back (it is modal and has no task-bar
// entry: nothing else would bring it back); minimized with its owner, it stays
// minimized with the owner.
TEST(LibraryWindows, MinimizedAloneComesBackMinimizedWithItsOwnerStays) {
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));  // the box's owner is the active window
  for (const bool withOwner : {false, true}) {
    SCOPED_TRACE(withOwner ? "with its owner" : "alone");
    bool ownedByIt = false;
    bool minimized = true;
    whenModal<QMessageBox>([&](QMessageBox* box) {
      ownedByIt = box->parentWidget() == &owner;
      if (withOwner) owner.setWindowState(Qt::WindowMinimized);
      box->setWindowState(Qt::WindowMinimized);
      // After the window's own look at it, which is queued the same way.
      QTimer::singleShot(0, box, [&, box] {
        QTimer::singleShot(0, box, [&, box] {
          minimized = box->isMinimized();
          box->button(QMessageBox::Ok)->click();
        });
      });
    });
    QtUserInterface().msgBox(u"Point 12 exists.", 0, u"Import");
    EXPECT_TRUE(ownedByIt);
    EXPECT_EQ(minimized, withOwner);
    owner.setWindowState(Qt::WindowNoState);
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  }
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

// Qt's texts are the host's: Qt's translations go in application-wide only for a
// host that speaks the library's language and translated none of Qt's texts
// itself. The library's own boxes speak the library's language in any host.
struct LanguageCase {
  const char* name;
  QLocale host;                 // the host's locale (its default, or the user's)
  const char* hostTranslation;  // Qt's translations the host installed itself; null: none
  Long library;                 // the library's language on the thread
  const char* cancel;           // Qt's own "Cancel" in the host afterwards
  const char* cancelAlone;      // the same once the host's own translations are gone
  const char* yes;              // the library's Yes button
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class QtTranslations : public ::testing::TestWithParam<LanguageCase> {
 protected:
  void TearDown() override {
    QLocale::setDefault(before_);
    frame::onLanguageChanged(frame::kHungarian, u"");
    install();  // the library's translations follow the host back
    platform::install(std::shared_ptr<UserInterface>());
    platform::install(std::shared_ptr<const Screen>());
    platform::install(std::shared_ptr<CommonDialogs>());
  }

 private:
  QLocale before_;
};

TEST_P(QtTranslations, QtsTextsAreTheHostsTheLibrarysBoxesSpeakItsLanguage) {
  const LanguageCase& c = GetParam();
  QLocale::setDefault(c.host);
  frame::onLanguageChanged(c.library, u"");
  QTranslator hosts;
  if (c.hostTranslation != nullptr) {
    ASSERT_TRUE(hosts.load(QString::fromLatin1(c.hostTranslation), translationsPath()));
    QCoreApplication::installTranslator(&hosts);
  }
  install();
  install();  // a second call changes nothing
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
  QString yes;
  whenModal<QMessageBox>([&](QMessageBox* box) {
    yes = box->button(QMessageBox::Yes)->text();
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(QtUserInterface().msgBox(u"Overwrite?", 4, u"Import"), 6);
  EXPECT_EQ(yes, QString::fromUtf8(c.yes));
  QCoreApplication::removeTranslator(&hosts);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
            QString::fromUtf8(c.cancelAlone));
}

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kHungarian(QLocale::Hungarian, QLocale::Hungary);
const QLocale kGerman(QLocale::German, QLocale::Germany);

INSTANTIATE_TEST_SUITE_P(
    Hosts, QtTranslations,
    ::testing::Values(LanguageCase{"englishHostKeepsQtsEnglish", kEnglish, nullptr, 0, "Cancel",
                                   "Cancel", "&Igen"},
                      LanguageCase{"hungarianHostGetsQtsHungarian", kHungarian, nullptr, 0,
                                   "M\u00E9gse", "M\u00E9gse", "&Igen"},
                      LanguageCase{"hungarianHostEnglishLibrary", kHungarian, nullptr, 2057,
                                   "Cancel", "Cancel", "&Yes"},
                      LanguageCase{"germanHostKeepsItsOwn", kGerman, "qtbase_de", 0, "Abbrechen",
                                   "Cancel", "&Igen"},
                      LanguageCase{"hungarianHostWithItsOwnGetsNoSecond", kHungarian, "qtbase_hu",
                                   0, "M\u00E9gse", "Cancel", "&Igen"},
                      LanguageCase{"germanHostEnglishLibrary", kGerman, "qtbase_de", 2057,
                                   "Abbrechen", "Cancel", "&Yes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ra_riz::qt
