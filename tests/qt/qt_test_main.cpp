// The Qt tests share one QApplication on the main thread, on the offscreen
// platform unless the environment chooses another. Qt's own settings (the file
// dialog's history) go to its test folders, never the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#if QT_VERSION_MAJOR == 5
// Qt 5's offscreen platform leaves its screen and the objects around it behind at
// exit, which LeakSanitizer reports for every process. Only the Qt 5 run passes
// over Qt 5's own allocations; the same tests run against Qt 6 with every leak
// reported.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libqoffscreen.so\n";
}
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
