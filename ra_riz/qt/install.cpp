#include "ra_riz/qt/install.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "ra_riz/frame/messages.h"
#include "ra_riz/qt/internal/open_windows.h"
#include "ra_riz/qt/internal/qt_texts.h"
#include "ra_riz/qt/qt_common_dialogs.h"
#include "ra_riz/qt/qt_screen.h"
#include "ra_riz/qt/qt_user_interface.h"
#include "ra_riz/services/services.h"

namespace ra_riz::qt {
namespace {

// The library's open windows, innermost last; touched on the GUI thread only.
std::vector<QPointer<QDialog>>& openWindows() {
  static std::vector<QPointer<QDialog>> windows;
  return windows;
}

// A library window is modal and has no task-bar entry, yet window managers offer
// to minimize every dialog (openbox draws the button on each): minimized alone,
// nothing would bring it back while the application waits for it, so it comes back
// at once. Minimized with its owner, it comes back with the owner, as a dialog does.
class StaysUp final : public QObject {
 public:
  explicit StaysUp(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::WindowStateChange && window != nullptr && window->isMinimized()) {
      // Looked at once the events of the moment are in: the owner's state may
      // arrive after its dialog's.
      QTimer::singleShot(0, window, [window] {
        const QWidget* owner = window->parentWidget();
        if (!window->isMinimized() || (owner != nullptr && owner->window()->isMinimized())) return;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->activateWindow();
      });
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

OpenWindow::OpenWindow(QDialog& dialog) : dialog_(&dialog), staysUp_(new StaysUp(dialog)) {
  openWindows().push_back(dialog_);
}

OpenWindow::~OpenWindow() {
  delete staysUp_;  // the window may go on as the host's (a dialog it reuses)
  auto& windows = openWindows();
  // This one, and those already gone.
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [this](const QPointer<QDialog>& w) { return !w || w == dialog_; }),
                windows.end());
}

bool libraryWindowOpen() {
  const auto& windows = openWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QPointer<QDialog>& w) { return w && w->isVisible(); });
}

void closeLibraryWindows() {
  // Innermost first: a box shown from another box's wait ends before its caller.
  std::vector<QPointer<QDialog>> windows = openWindows();
  std::reverse(windows.begin(), windows.end());
  for (const QPointer<QDialog>& window : windows) {
    if (window) window->done(0);
  }
}

void install() {
  platform::install(std::shared_ptr<UserInterface>(std::make_shared<QtUserInterface>()));
  platform::install(std::shared_ptr<const Screen>(std::make_shared<QtScreen>()));
  platform::install(std::shared_ptr<CommonDialogs>(std::make_shared<QtCommonDialogs>()));
  followHostLanguage(frame::currentMessageLanguage());
}

}  // namespace ra_riz::qt
