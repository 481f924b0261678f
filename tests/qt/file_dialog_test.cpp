/*
 * Tests that the Qt common-dialog service carries a host's arguments into Qt's file and font
 * dialogs and carries the user's answer back into them. The fixture creates two empty files in a
 * temporary directory and installs a QtCommonDialogs as the platform's CommonDialogs, putting the
 * previous service back afterwards. Each test arms whenModal before the blocking call, because the
 * call returns only once the dialog closes. The armed action records what the dialog shows, then
 * accepts or rejects it as a user would.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QTemporaryDir>
#include <string>

#include "ra_riz/dialogs/common_dialog.h"
#include "ra_riz/qt/qt_common_dialogs.h"
#include "ra_riz/qt/qt_strings.h"
#include "ra_riz/services/services.h"
#include "tests/qt/modal_driver.h"

namespace ra_riz::qt {
namespace {

using testing::whenModal;

class FileDialogOnQt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* name : {"points.txt", "survey.dat"}) {
      QFile file(dir_.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // install hands back the service it replaces; keeping it lets TearDown restore it, so later
    // tests do not see this one.
    previous_ =
        platform::install(std::shared_ptr<CommonDialogs>(std::make_shared<QtCommonDialogs>()));
  }
  void TearDown() override { platform::install(previous_); }

  QTemporaryDir dir_;
  std::shared_ptr<CommonDialogs> previous_;
};

TEST_F(FileDialogOnQt, ChosenFileAndFilterComeBackThroughTheArguments) {
  const QString chosen = dir_.filePath(QStringLiteral("survey.dat"));
  QStringList filters;
  QStringList shown;
  QString title;
  QString selectedAtStart;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  // The action is registered before VBGetOpenFileName because that call blocks inside the modal
  // dialog until the action closes it.
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    if (const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    }
    title = dialog->windowTitle();
    selectedAtStart = dialog->selectedNameFilter();
    mode = dialog->fileMode();
    // filters.value(1) is the second filter, the "All" entry; picking it should come back as
    // FilterIndex 2, so indexes are counted from 1.
    dialog->selectNameFilter(filters.value(1));
    dialog->selectFile(chosen);
    // What the Open button does.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  OpenFileArgs args;
  // Descriptions and patterns alternate, separated by bars. As the expected list shows, "All:*.*"
  // is read as a description and pattern of its own, its *.* shown to Qt as (*), and "*.dat;
  // *.txt" becomes space-separated.
  args.Filter = u"Text (*.txt)|*.txt|All:*.*|Minden f\u00E1jl (*.*)|*.*|Survey|*.dat; *.txt";
  // With FilterIndex 1 the dialog opens on the first filter, which selectedAtStart checks against
  // shown.value(0).
  args.FilterIndex = 1;
  args.InitDir = fromQString(dir_.path());
  args.DlgTitle = u"Open survey";
  ASSERT_TRUE(GCommonDialog::create()->VBGetOpenFileName(args));

  // A description that shows its patterns shows them once; Qt matches by its own.
  EXPECT_EQ(shown, QStringList({QStringLiteral("Text (*.txt)"), QStringLiteral("All (*)"),
                                QString::fromUtf8("Minden f\u00E1jl (*.*)"),
                                QStringLiteral("Survey (*.dat *.txt)")}));
  ASSERT_EQ(filters.size(), 4);
  EXPECT_TRUE(filters[2].endsWith(QStringLiteral("(*)")));
  EXPECT_EQ(selectedAtStart, shown.value(0));
  EXPECT_EQ(title, QStringLiteral("Open survey"));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(args.Filename, fromQString(chosen));
  EXPECT_EQ(args.FileTitle, u"survey.dat");
  EXPECT_EQ(args.FilterIndex, 2);
  // After OK, Filter holds only the chosen entry, as its description and pattern joined by a NUL:
  // "All", NUL, "*.*" is 7 units.
  EXPECT_EQ(args.Filter, String(u"All\0*.*", 7));
  EXPECT_NE(args.flags & OFN_FILEMUSTEXIST, 0);
}

TEST_F(FileDialogOnQt, CancelledDialogsClearTheArguments) {
  whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  OpenFileArgs open;
  open.Filename = u"old.txt";
  EXPECT_FALSE(GCommonDialog::create()->VBGetOpenFileName(open));
  EXPECT_EQ(open.FilterIndex, -1);
  EXPECT_TRUE(open.Filename.empty());

  bool confirmsOverwrite = true;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    acceptMode = dialog->acceptMode();
    dialog->reject();
  });
  SaveFileArgs save;
  // OverWritePrompt false must reach Qt as the DontConfirmOverwrite option.
  save.OverWritePrompt = false;
  EXPECT_FALSE(GCommonDialog::create()->VBGetSaveFileName(save));
  EXPECT_EQ(save.FilterIndex, 0);
  EXPECT_FALSE(confirmsOverwrite);
  EXPECT_EQ(acceptMode, QFileDialog::AcceptSave);
}

// A chosen name longer than the 260-unit buffer fails with the platform's code, and
// the host can tell it from a cancel.
TEST_F(FileDialogOnQt, ANameTooLongForTheBufferFailsWithItsCode) {
  // Nested folder names are appended until the path is at least 300 units, so the full file name
  // is past the 260-unit buffer.
  QString deep = dir_.path();
  while (deep.size() < 300) deep += QStringLiteral("/a-rather-long-folder-name");
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString chosen = deep + QStringLiteral("/points.txt");
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  whenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectFile(chosen);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  const auto dialogs = GCommonDialog::create();
  OpenFileArgs args;
  args.InitDir = fromQString(deep);
  EXPECT_FALSE(dialogs->VBGetOpenFileName(args));
  EXPECT_EQ(dialogs->ExtendedError(), FNERR_BUFFERTOOSMALL);
  // ExtendedError and a nonzero APIReturn are what tell this failure apart from a cancel, which
  // also returns false.
  EXPECT_NE(dialogs->APIReturn(), 0);
  EXPECT_TRUE(args.Filename.empty());
}

// OK on the font as shown gives back the font given: no style flips on the way,
// whatever the family calls its regular face ("Book", "Regular"...).
TEST(FontDialogOnQt, OkWithoutAChangeGivesBackTheFontGiven) {
  struct Case {
    const char16_t* face;
    Long weight;
    Byte italic;
  };
  for (const Case& c :
       {Case{u"DejaVu Sans", 400, 0}, Case{u"DejaVu Sans", 700, 0}, Case{u"DejaVu Sans", 400, 1},
        Case{u"DejaVu Serif", 700, 1}, Case{u"DejaVu Sans Mono", 400, 0}}) {
    SCOPED_TRACE(toQString(c.face).toStdString() + " " + std::to_string(c.weight) + " " +
                 std::to_string(c.italic));
    // whenModal stops its timer after one action, so each case arms a fresh one.
    whenModal<QFontDialog>([](QFontDialog* dialog) { dialog->accept(); });
    FontDialogRequest request;
    request.font.faceName = c.face;
    request.font.weight = c.weight;
    request.font.italic = c.italic;
    request.pointSize = 100;
    const FontDialogReply reply = QtCommonDialogs().fontDialog(request);
    ASSERT_EQ(reply.returnValue, 1);
    EXPECT_EQ(reply.font.faceName, c.face);
    EXPECT_EQ(reply.font.italic, c.italic);
    EXPECT_EQ(reply.font.weight, c.weight);
    EXPECT_EQ(reply.pointSize, 100);
  }
}

}  // namespace
}  // namespace ra_riz::qt
