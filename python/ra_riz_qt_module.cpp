// The Qt part of the Python package, built once for each Qt backend (ra_riz._qt6,
// ra_riz._qt5). ra_riz.use_qt() imports only the one whose Qt the process runs
// already, so loading it never brings a second Qt into the process.
#include <pybind11/pybind11.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_compat.h"

namespace py = pybind11;

namespace {

// Ctrl-C while a library window is open: Python's handler runs only when Python
// code does, and none runs while the window waits in Qt's loop. So the GUI thread
// looks for a pending signal now and then while such a window is open; on
// KeyboardInterrupt it closes the windows and trips SIGINT again, so that the call
// that showed them raises it as it returns (the module's waits check signals then).
void watchForCtrlC() {
  static QPointer<QTimer> watching;  // one for each application the host makes
  if (watching) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  watching = timer;
  timer->setInterval(100);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (!Py_IsInitialized() || !ra_riz::qt::libraryWindowOpen()) return;
    const PyGILState_STATE gil = PyGILState_Ensure();
    if (PyErr_CheckSignals() != 0) {
      if (PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) != 0) {
        PyErr_Clear();
        PyErr_SetInterrupt();
        ra_riz::qt::closeLibraryWindows();
      } else {
        PyErr_WriteUnraisable(nullptr);  // another handler's error: reported, not lost
      }
    }
    PyGILState_Release(gil);
  });
  timer->start();
}

}  // namespace

PYBIND11_MODULE(RA_RIZ_QT_MODULE, m) {
  m.attr("qt_major") = ra_riz::qt::kQtMajorVersion;
  m.attr("qt_version") = qVersion();
  m.def(
      "install",
      []() -> std::string {
        // A QGuiApplication or QCoreApplication has no widgets for the windows.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
          return QCoreApplication::instance() == nullptr ? "no QApplication" : "not a QApplication";
        }
        ra_riz::qt::install();
        watchForCtrlC();
        return {};
      },
      "Installs the Qt backend; what is missing when it cannot, else an empty string.");
}
