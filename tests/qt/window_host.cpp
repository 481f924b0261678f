// A small Qt host for the window tests under a real window manager
// (tests/qt/xvfb-windows drives it with xdotool from outside the process).
//
//   window_host form [--store LEFT TOP WIDTH HEIGHT]
//       a resizable window "frmHost", restored before it is shown and saved when it
//       closes (Escape, through fFormSetup/fFormKeyPress, or the file CLOSE_FILE
//       appearing); prints "natural W H" (its own size), "shown X Y W H" (its frame
//       once settled) and "closed STATE X Y W H" (its frame when closing), in pixels.
//       --store writes a frame (twips) to the settings first, as an earlier run would.
//   window_host checkall PROMPT_WORDS CHECK COUNT DEFAULT ESC CAPTION...
//       the check-all box; prints "box X Y W H" once shown, then "result N".
//   window_host question
//       the library's message box "Question" (fAreYouSure, Yes the default);
//       prints "result 1" for Yes, "result 0" for No.
//   window_host screenshots DIR
//       each library window in turn, photographed from the screen with its frame
//       as the window manager drew it: DIR/NAME-qtN.png (for scripts/screenshot).
// The settings live where RA_RIZ_SETTINGS points; CLOSE_FILE names the close file.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_common_dialogs.h"
#include "ra_riz/qt/qt_strings.h"
#include "ra_riz/ra_riz.h"

namespace {

using namespace ra_riz;

void print(const char* what, const QRect& r) {
  std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
  std::fflush(stdout);
}

class Host : public QWidget {
 public:
  Host() : mix_(clsMix::create()) {
    setObjectName(QStringLiteral("frmHost"));
    setWindowTitle(QStringLiteral("ra_riz window host"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Point number")));
    layout->addWidget(new QLineEdit);
    layout->addWidget(
        new QLabel(QStringLiteral("A host window that comes back where it was left.")));
    mix_->fFormSetup(qt::formFor(this));
    const QSize natural = sizeHint();
    std::printf("natural %d %d\n", natural.width(), natural.height());
    mix_->fLoadFormPos(qt::formFor(this));
    // The file that asks for a close, for a window that takes no keys (minimized).
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
      const QByteArray file = qgetenv("CLOSE_FILE");
      if (!file.isEmpty() && QFile::exists(QString::fromLocal8Bit(file))) {
        QFile::remove(QString::fromLocal8Bit(file));
        close();
      }
    });
    poll->start(50);
    // The frame once the window manager has placed it.
    QTimer::singleShot(1500, this, [this] { print("shown", frameGeometry()); });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString text = e->text();
    if (e->key() == Qt::Key_Escape || text.size() == 1) {
      const Integer key =
          e->key() == Qt::Key_Escape ? 27 : static_cast<Integer>(text.front().unicode());
      mix_->fFormKeyPress(key, qt::formFor(this));
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    const Long state = qt::formFor(this)->get(u"WindowState").toLong();
    const QRect r = frameGeometry();
    std::printf("closed %d %d %d %d %d\n", static_cast<int>(state), r.x(), r.y(), r.width(),
                r.height());
    std::fflush(stdout);
    mix_->fSaveFormPos(qt::formFor(this));
    QWidget::closeEvent(e);
  }

 private:
  std::shared_ptr<clsMix> mix_;
};

int form(QApplication& app, int argc, char** argv) {
  if (argc >= 7 && QByteArray(argv[2]) == "--store") {
    const auto settings = clsMix::create();
    const char* keys[] = {"Left", "Top", "Width", "Height"};
    settings->fSaveSettingNr1(u"frmHostWinState", Integer{0});
    for (int i = 0; i < 4; ++i) {
      settings->fSaveSettingNr1(u"frmHost" + qt::fromQString(QString::fromLatin1(keys[i])),
                                Double{std::atof(argv[3 + i])});
    }
  }
  Host host;
  host.show();
  return app.exec();
}

int checkAll(int argc, char** argv) {
  if (argc < 7) return 2;
  String prompt;
  for (int i = 0, words = std::atoi(argv[2]); i < words; ++i) prompt += u"Overwrite the point? ";
  String captions[3];
  for (int i = 0; i < 3 && 7 + i < argc; ++i)
    captions[i] = qt::fromQString(QString::fromUtf8(argv[7 + i]));
  QTimer::singleShot(800, [] {
    if (auto* box = QApplication::activeModalWidget()) print("box", box->frameGeometry());
  });
  const Long result = clsMix::create()->msgBoxWithChkAll(
      prompt, u"Batch", std::atoi(argv[3]) != 0, u"&Same for all", std::atoi(argv[4]), captions[0],
      captions[1], captions[2], std::atoi(argv[5]), std::atoi(argv[6]) != 0);
  std::printf("result %d\n", static_cast<int>(result));
  return 0;
}

// The screen's pixels under the frame of w: what a person sees, frame included.
bool photograph(QWidget* w, const QString& dir, const QString& name) {
  if (w == nullptr) return false;
  const QRect r = w->frameGeometry();
  const QPixmap shot = w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
  return shot.save(QStringLiteral("%1/%2-qt%3.png").arg(dir, name).arg(QT_VERSION_MAJOR));
}

int screenshots(const QString& dir) {
  int failures = 0;
  // Photographs the library window that the next call shows, once it has been up
  // a while (the window manager frames it, a dialog fills in), then closes it.
  auto next = [&](const char* name) {
    auto* poll = new QTimer(qApp);
    auto* ticks = new std::pair<int, int>(0, 0);  // shown, waited
    QObject::connect(poll, &QTimer::timeout, [&failures, &dir, poll, ticks, name] {
      QWidget* w = QApplication::activeModalWidget();
      const bool up = w != nullptr && w->isVisible();
      if (up && ++ticks->first < 8) return;
      if (!up && ++ticks->second < 100) return;  // not shown yet: at most 10 s
      if (!photograph(up ? w : nullptr, dir, QString::fromLatin1(name))) ++failures;
      qt::closeLibraryWindows();
      poll->stop();
      poll->deleteLater();
      delete ticks;
    });
    poll->start(100);
  };
  const auto mix = clsMix::create();
  next("message-box");
  mix->fAreYouSure(u"Overwrite point 1002?", u"Import", true);
  next("check-all");
  mix->msgBoxWithChkAll(u"Point 1002 exists. Overwrite it?", u"Import", true, u"&Same for all", 3,
                        u"&Yes", u"&No", u"&Stop", 1, true);
  next("check-all-long");
  String prompt;
  for (int i = 0; i < 40; ++i) prompt += u"Fel\u00FCl\u00EDrja a pontot? ";
  mix->msgBoxWithChkAll(prompt, u"Import", true, u"&Mindegyikre", 2,
                        u"Fel\u00FCl\u00EDr\u00E1s mindegyikre", u"Kihagy\u00E1s", u"", 1, true);
  qt::QtCommonDialogs dialogs;
  next("file-dialog");
  FileDialogRequest file;
  file.filter = String(u"Pontlist\u00E1k (*.txt)\0*.txt\0Minden f\u00E1jl (*.*)\0*.*\0\0", 48);
  file.fileBuffer.assign(260, u'\0');
  file.titleBuffer.assign(260, u'\0');
  // A folder of the user's point lists, not wherever this runs.
  QTemporaryDir folder;
  for (const char* name : {"1021-sokszog.txt", "alappontok.txt", "felmeres.dat"}) {
    QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
  }
  file.initialDir = qt::fromQString(folder.path());
  dialogs.fileDialog(file);
  next("font-dialog");
  FontDialogRequest font;
  font.font.faceName = u"DejaVu Sans";
  font.pointSize = 100;
  dialogs.fontDialog(font);
  next("color-dialog");
  dialogs.colorDialog(ColorDialogRequest{});
  // A host's own window, restored by the library, with its frame.
  {
    Host host;
    host.show();
    QTimer::singleShot(1500, [&] {
      if (!photograph(&host, dir, QStringLiteral("host-window"))) ++failures;
      host.close();
    });
    QApplication::exec();
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qt::install();
  clsComponent::global()->sAppTitle(u"RaRizWindowHost");
  if (argc >= 2 && QByteArray(argv[1]) == "form") return form(app, argc, argv);
  if (argc >= 2 && QByteArray(argv[1]) == "checkall") return checkAll(argc, argv);
  if (argc >= 2 && QByteArray(argv[1]) == "question") {
    const bool yes = clsMix::create()->fAreYouSure(u"Overwrite the point?", u"Question", true);
    std::printf("result %d\n", yes ? 1 : 0);
    return 0;
  }
  if (argc >= 3 && QByteArray(argv[1]) == "screenshots") {
    return screenshots(QString::fromLocal8Bit(argv[2]));
  }
  std::fprintf(stderr, "usage: window_host form|checkall|question|screenshots ...\n");
  return 2;
}
