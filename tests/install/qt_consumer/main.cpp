// Starts the backend in a Qt application and prints which Qt libraries the
// process maps; fails when it maps another Qt than the one it was built for.
#include <QApplication>
#include <QWidget>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/install.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ra_riz::qt::install();
  QWidget window;
  window.setObjectName(QStringLiteral("frmConsumer"));
  if (ra_riz::qt::widgetOf(ra_riz::qt::formFor(&window)) != &window) return 1;
  if (QT_VERSION_MAJOR != QT_MAJOR) {
    std::cerr << "built against Qt " << QT_VERSION_MAJOR << ", asked for " << QT_MAJOR << '\n';
    return 1;
  }
  std::set<std::string> majors;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    for (const char* major : {"libQt5", "libQt6"}) {
      if (line.find(major) != std::string::npos) majors.insert(major);
    }
  }
  for (const auto& m : majors) std::cout << m << '\n';
  const std::string mine = QT_MAJOR == 5 ? "libQt5" : "libQt6";
  return majors == std::set<std::string>{mine} ? 0 : 1;
}
