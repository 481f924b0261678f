// riz-gui: a small Qt host of the library. A typed field checked by fStr2Long,
// a language switch the messages follow, an angle and bearing calculator, a list
// whose selection is saved and restored, the check-all question over a batch, and
// a main window that comes back where the user left it.
//
//   riz-gui                    the window
//   riz-gui --screenshot DIR   writes DIR/riz-gui.png and DIR/check-all.png, exits
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_strings.h"
#include "ra_riz/ra_riz.h"

namespace {

using namespace ra_riz;
using qt::fromQString;
using qt::toQString;

// Builds a small Qt window in which each group box drives one clsMix call: integer checking with
// fStr2Long, angle formatting, bearing and distance, saving and restoring a list selection, and a
// batch loop over the check-all message box. The window shares one clsMix from clsMix::global()
// and keeps the runtime passed in, so the language combo can switch message language. list_, log_
// and selection_ are the state shared between the list box and the batch box. main installs the
// runtime and the Qt adapters before it builds the window. The saved position is restored before
// the window is shown and saved again on close; with --screenshot, timers drive the window
// instead.
struct Language {
  const char* code;
  const char16_t* name;
  const char* label;
};

// The combo rows are added in this order, and the handler indexes this array directly with the
// combo index, so the array order and the combo order must stay the same.
constexpr Language kLanguages[] = {
    {"hu", u"Hungarian", "Magyar"},      {"en", u"English (United Kingdom)", "English (UK)"},
    {"vi", u"Vietnamese", "Tiếng Việt"}, {"sr", u"Serbian (Latin)", "Srpski (latinica)"},
    {"ro", u"Romanian", "Română"},
};

double number(const QLineEdit* edit) {
  return QString(edit->text()).replace(u',', u'.').trimmed().toDouble();
}

class MainWindow : public QMainWindow {
 public:
  // Two layout columns with equal stretch. The box builders also set list_ and log_, which later
  // handlers use, so every builder runs here before any click can reach them.
  explicit MainWindow(std::shared_ptr<InProcessLanguageRuntime> runtime)
      : runtime_(std::move(runtime)), mix_(clsMix::global()) {
    setObjectName(QStringLiteral("frmRizGui"));
    setWindowTitle(QStringLiteral("riz-gui — RA_Riz on Qt"));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    left->addWidget(languageBox());
    left->addWidget(fieldBox());
    left->addWidget(angleBox());
    left->addWidget(bearingBox());
    left->addStretch();
    right->addWidget(listBox());
    right->addWidget(batchBox());
    setCentralWidget(central);
    resize(760, 520);
  }

  // main calls this before show, so the saved geometry is applied before the window first appears;
  // screenshot mode never calls it.
  void restorePosition() { mix_->fLoadFormPos(qt::formFor(this)); }

 protected:
  // Saves the position first and then lets the base class handle the close. This also runs when
  // screenshots() closes the window.
  void closeEvent(QCloseEvent* e) override {
    mix_->fSaveFormPos(qt::formFor(this));
    QMainWindow::closeEvent(e);
  }

 private:
  QGroupBox* languageBox() {
    auto* box = new QGroupBox(QStringLiteral("Message language"));
    auto* layout = new QHBoxLayout(box);
    auto* combo = new QComboBox;
    for (const auto& l : kLanguages) combo->addItem(QString::fromUtf8(l.label));
    // The handler is connected after the items are added, so the index change caused by the first
    // addItem reaches no handler. setLanguage is therefore only called once the user picks a row.
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int i) {
      const Language& l = kLanguages[i];
      runtime_->setLanguage(languageIdForCode(l.code), l.name);
    });
    layout->addWidget(combo);
    return box;
  }

  QGroupBox* fieldBox() {
    auto* box = new QGroupBox(QStringLiteral("Point number (1 to 99999)"));
    auto* layout = new QHBoxLayout(box);
    auto* edit = new QLineEdit(QStringLiteral("12a"));
    auto* check = new QPushButton(QStringLiteral("Check"));
    auto* result = new QLabel;
    connect(check, &QPushButton::clicked, this, [this, edit, result] {
      Boolean ok = false;
      // ok is an output argument that fStr2Long sets. The label shows the value only when ok is
      // true and the value lies in 1 to 99999.
      const Long value = mix_->fStr2Long(ok, fromQString(edit->text()), 1, 99999, true);
      result->setText(ok ? QStringLiteral("accepted: %1").arg(value) : QStringLiteral("rejected"));
    });
    layout->addWidget(edit);
    layout->addWidget(check);
    layout->addWidget(result);
    return box;
  }

  QGroupBox* angleBox() {
    auto* box = new QGroupBox(QStringLiteral("Angle"));
    auto* form = new QFormLayout(box);
    auto* degrees = new QLineEdit(QStringLiteral("57.2957795"));
    auto* dms = new QLabel;
    auto* gon = new QLabel;
    // The lambda captures the raw widget pointers. Those widgets belong to the box through its
    // layout, so they live as long as the window.
    auto update = [this, degrees, dms, gon] {
      // Degrees are converted to radians once, and both labels are printed from that value. The
      // default text 57.2957795 is about one radian.
      const Double rad = mix_->fAngle_degree2radian(number(degrees), false);
      dms->setText(toQString(mix_->fvRadFok(rad, true).toText()));
      gon->setText(toQString(mix_->fvRad400(rad)));
    };
    connect(degrees, &QLineEdit::textChanged, this, update);
    // Run once now so both labels are filled before the first edit.
    update();
    form->addRow(QStringLiteral("Degrees"), degrees);
    form->addRow(QStringLiteral("D° M' S\""), dms);
    form->addRow(QStringLiteral("Gon"), gon);
    return box;
  }

  QGroupBox* bearingBox() {
    auto* box = new QGroupBox(QStringLiteral("Bearing and distance (Y, X)"));
    auto* form = new QFormLayout(box);
    auto* ys = new QLineEdit(QStringLiteral("1000"));
    auto* xs = new QLineEdit(QStringLiteral("2000"));
    auto* yd = new QLineEdit(QStringLiteral("1100"));
    auto* xd = new QLineEdit(QStringLiteral("2100"));
    auto* result = new QLabel;
    auto update = [this, ys, xs, yd, xd, result] {
      Variant rad;
      Variant dist;
      Variant fok;
      // fGetAngle_Dist fills three Variants. Only dist and fok are shown; rad is filled but not
      // displayed.
      mix_->fGetAngle_Dist(number(ys), number(xs), number(yd), number(xd), KOORDSYS_GEOD, &rad,
                           &dist, &fok);
      // When the library leaves dist empty, the label shows "(same point)" instead of a bearing.
      // With the defaults each coordinate differs by 100, so the distance is 100·√2, shown as
      // 141.421 m.
      result->setText(dist.isEmpty() ? QStringLiteral("(same point)")
                                     : QStringLiteral("%1   %2 m")
                                           .arg(toQString(fok.toText()))
                                           .arg(dist.toDouble(), 0, 'f', 3));
    };
    auto* from = new QHBoxLayout;
    from->addWidget(ys);
    from->addWidget(xs);
    auto* to = new QHBoxLayout;
    to->addWidget(yd);
    to->addWidget(xd);
    // Any of the four edits recomputes the bearing.
    for (auto* e : {ys, xs, yd, xd}) connect(e, &QLineEdit::textChanged, this, update);
    update();
    form->addRow(QStringLiteral("From"), from);
    form->addRow(QStringLiteral("To"), to);
    form->addRow(QStringLiteral("Bearing"), result);
    return box;
  }

  QGroupBox* listBox() {
    auto* box = new QGroupBox(QStringLiteral("Points (selection saved and restored)"));
    auto* layout = new QVBoxLayout(box);
    list_ = new QListWidget;
    // With MultiSelection, each click toggles one row and leaves the other rows selected.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows "Point 1001" to "Point 1008". Indexes 1 and 4 below preselect "Point 1002" and "Point
    // 1005".
    for (int i = 1; i <= 8; ++i) list_->addItem(QStringLiteral("Point %1").arg(1000 + i));
    list_->item(1)->setSelected(true);
    list_->item(4)->setSelected(true);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save selection"));
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    auto* restore = new QPushButton(QStringLiteral("Restore"));
    auto* status = new QLabel;
    connect(save, &QPushButton::clicked, this, [this, status] {
      // The selection is written into selection_. The count is only shown when the save reports
      // success.
      const bool saved = mix_->fbListBoxSaveSelection(qt::listBoxFor(list_), selection_);
      status->setText(saved ? QStringLiteral("%1 selected, saved")
                                  .arg(mix_->fiListBoxGetSelectedCount(qt::listBoxFor(list_)))
                            : QStringLiteral("nothing selected: not saved"));
    });
    // Clear only changes the widget. selection_ keeps the last save, so Restore can bring it back.
    connect(clear, &QPushButton::clicked, list_, &QListWidget::clearSelection);
    connect(restore, &QPushButton::clicked, this, [this, status] {
      mix_->fListBoxRestoreSelection(qt::listBoxFor(list_), selection_);
      status->setText(QStringLiteral("restored"));
    });
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addWidget(restore);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    layout->addWidget(status);
    return box;
  }

  QGroupBox* batchBox() {
    auto* box = new QGroupBox(QStringLiteral("Batch"));
    auto* layout = new QVBoxLayout(box);
    auto* run = new QPushButton(QStringLiteral("Delete the selected points…"));
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    connect(run, &QPushButton::clicked, this, [this] { runBatch(); });
    layout->addWidget(run);
    layout->addWidget(log_);
    return box;
  }

  // Answer codes: 0 cancels, 1 deletes, 3 stops, and any other answer keeps the point. An answer
  // above 10 means "same answer for the remaining points" was ticked. For example, 12 is reduced
  // to 2 (keep) and stored in sameForAll, so every later point is logged as kept without asking.
  // An answer of 13 stops at the current point. The loop only writes to log_ and leaves the list
  // as it is.
  void runBatch() {
    log_->clear();
    Long sameForAll = 0;
    for (QListWidgetItem* item : list_->selectedItems()) {
      Long answer = sameForAll;
      if (answer == 0) {
        answer = askAbout(item->text());
        if (answer == 0) {
          log_->appendPlainText(QStringLiteral("cancelled"));
          return;
        }
        if (answer > 10) {
          answer -= 10;
          sameForAll = answer;
        }
      }
      if (answer == 3) {
        log_->appendPlainText(QStringLiteral("stopped at %1").arg(item->text()));
        return;
      }
      log_->appendPlainText((answer == 1 ? QStringLiteral("deleted ") : QStringLiteral("kept ")) +
                            item->text());
    }
  }

 public:
  // Public so that screenshots() can open the same dialog. runBatch interprets the return value.
  Long askAbout(const QString& item) {
    return mix_->msgBoxWithChkAll(fromQString(QStringLiteral("Delete %1?").arg(item)),
                                  u"Delete points", true, u"Same answer for the remaining points",
                                  3, u"Delete", u"Keep", u"Stop", 2, true);
  }

 private:
  std::shared_ptr<InProcessLanguageRuntime> runtime_;
  std::shared_ptr<clsMix> mix_;
  QListWidget* list_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  // Holds the selection from the last successful Save until Restore applies it.
  Array<Boolean> selection_;
};

// Renders the main window and the check-all box to PNG files.
int screenshots(MainWindow& window, const QString& dir) {
  // The first timer gives the window 300 ms to lay out and paint before it is grabbed.
  QDir().mkpath(dir);
  window.show();
  int failures = 0;
  // askAbout blocks in the dialog's own event loop. The nested timer fires inside that loop, grabs
  // the active modal dialog and closes it with done(0), so askAbout returns. Closing the only
  // window then ends QApplication::exec. Capturing by reference holds because exec returns before
  // this function does.
  QTimer::singleShot(300, &window, [&] {
    if (!window.grab().save(dir + QStringLiteral("/riz-gui.png"))) ++failures;
    QTimer::singleShot(300, &window, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->grab().save(dir + QStringLiteral("/check-all.png"))) ++failures;
      if (box != nullptr) box->done(0);
    });
    window.askAbout(QStringLiteral("Point 1002"));
    window.close();
  });
  QApplication::exec();
  // Exit code 1 if either image failed to save, including when no modal dialog was found to grab.
  return failures == 0 ? 0 : 1;
}

}  // namespace

// The runtime is installed and the Qt adapters are set up before the window exists, because its
// constructor already takes clsMix::global().
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto runtime = std::make_shared<InProcessLanguageRuntime>();
  platform::install(std::shared_ptr<LanguageRuntime>(runtime));
  qt::install();
  clsComponent::global()->sAppTitle(u"riz-gui");

  MainWindow window(runtime);
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
  // If nothing follows --screenshot, the images go to a directory named "screenshots".
  if (at >= 0) return screenshots(window, args.value(at + 1, QStringLiteral("screenshots")));
  window.restorePosition();
  window.show();
  return QApplication::exec();
}
