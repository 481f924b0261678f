// The Qt part of the Python package, built once for each Qt backend (ra_riz._qt6,
// ra_riz._qt5). ra_riz.use_qt() imports only the one whose Qt the process runs
// already, so loading it never brings a second Qt into the process.
#include <pybind11/pybind11.h>

#include <QApplication>

#include "ra_riz/qt/install.h"
#include "ra_riz/qt/qt_compat.h"

namespace py = pybind11;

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
        return {};
      },
      "Installs the Qt backend; what is missing when it cannot, else an empty string.");
}
