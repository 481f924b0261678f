// point_entry: a Qt host of ra_riz. Survey points are typed into a small form;
// the point number is checked by the library (a bad one gets the library's
// message in a Qt message box), each new point shows the leg from the previous
// one, and the window comes back where the user left it.
//
//   point_entry               the window
//   point_entry --self-test   fills the form itself, checks the results, exits
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <optional>

#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_strings.h"
#include "ra_riz/ra_riz.h"

namespace {

using namespace ra_riz;

struct Point {
  Long number;
  Double y;
  Double x;
};

class PointEntry : public QWidget {
 public:
  PointEntry() : mix_(clsMix::global()) {
    setObjectName(QStringLiteral("frmPointEntry"));  // the key of its saved position
    setWindowTitle(QStringLiteral("Point entry"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Point number"), number_);
    form->addRow(QStringLiteral("Y (m)"), y_);
    form->addRow(QStringLiteral("X (m)"), x_);
    auto* add = new QPushButton(QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [this] { addPoint(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(add);
    layout->addWidget(list_);
    layout->addWidget(leg_);
  }

  // Fills the fields as a user would and presses Add.
  bool type(const QString& number, const QString& y, const QString& x) {
    number_->setText(number);
    y_->setText(y);
    x_->setText(x);
    return addPoint();
  }

  int points() const { return list_->count(); }
  QString leg() const { return leg_->text(); }

 protected:
  void showEvent(QShowEvent* event) override {
    if (!restored_) mix_->fLoadFormPos(qt::formFor(this));
    restored_ = true;
    QWidget::showEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    mix_->fSaveFormPos(qt::formFor(this));
    QWidget::closeEvent(event);
  }

 private:
  bool addPoint() {
    Boolean ok = false;
    const Long n = mix_->fStr2Long(ok, qt::fromQString(number_->text()), 1, 99999, true);
    if (!ok) return false;
    bool yOk = false;
    bool xOk = false;
    const Point p{n, y_->text().toDouble(&yOk), x_->text().toDouble(&xOk)};
    if (!yOk || !xOk) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("Y and X are metres, like 652310.25"));
      return false;
    }
    list_->addItem(QStringLiteral("%1  %2  %3").arg(n).arg(p.y, 0, 'f', 3).arg(p.x, 0, 'f', 3));
    if (last_) {
      Variant dist, degrees, gon;
      mix_->fGetAngle_Dist(last_->y, last_->x, p.y, p.x, KOORDSYS_GEOD, nullptr, &dist, &degrees);
      mix_->fGetAngle_Dist_AngleMode(last_->y, last_->x, p.y, p.x, KOORDSYS_GEOD, nullptr, nullptr,
                                     &gon, 1);
      leg_->setText(QStringLiteral("%1 → %2: %3 m, %4 (%5)")
                        .arg(last_->number)
                        .arg(n)
                        .arg(dist.toDouble(), 0, 'f', 3)
                        .arg(qt::toQString(degrees.toText()), qt::toQString(gon.toText())));
    }
    last_ = p;
    number_->clear();
    return true;
  }

  std::shared_ptr<clsMix> mix_;
  QLineEdit* number_ = new QLineEdit;
  QLineEdit* y_ = new QLineEdit;
  QLineEdit* x_ = new QLineEdit;
  QListWidget* list_ = new QListWidget;
  QLabel* leg_ = new QLabel;
  std::optional<Point> last_;
  bool restored_ = false;
};

int check(bool condition, const char* what) {
  if (!condition) std::fprintf(stderr, "FAILED: %s\n", what);
  return condition ? 0 : 1;
}

// Types a traverse, a bad point number among it, and reads back what the user sees.
int selfTest(PointEntry& window) {
  QString refused;
  QTimer::singleShot(0, [&refused] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      refused = box->text();
      box->accept();
    }
  });
  int failures =
      check(!window.type(QStringLiteral("12a"), QStringLiteral("1"), QStringLiteral("2")),
            "12a is refused");
  failures += check(!refused.isEmpty(), "the refusal is a Qt message box");
  failures +=
      check(window.type(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")), "point 1");
  failures +=
      check(window.type(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-4")), "point 2");
  failures += check(window.points() == 2, "two points listed");
  failures += check(window.leg().contains(QStringLiteral("5.000 m")), "the leg is 5 m long");
  failures += check(window.leg().contains(QStringLiteral("143° 07' 48")), "the leg's bearing");
  std::printf("refused: %s\nleg: %s\n", qPrintable(refused), qPrintable(window.leg()));
  window.close();  // saves the position
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool selfTesting = app.arguments().contains(QStringLiteral("--self-test"));
  QTemporaryDir scratch;
  // A self-test keeps its window position out of the user's own settings.
  if (selfTesting && qEnvironmentVariableIsEmpty("RA_RIZ_SETTINGS")) {
    qputenv("RA_RIZ_SETTINGS", scratch.filePath(QStringLiteral("settings.sqlite3")).toUtf8());
  }
  qt::install();
  clsComponent::global()->sAppTitle(u"point_entry");

  PointEntry window;
  window.show();
  if (selfTesting) return selfTest(window);
  return app.exec();
}
