/// @file
/// The library's own windows while they are shown modally, so that a host can
/// close them all at once (install.h's closeLibraryWindows). GUI thread only.
#pragma once

#include <QDialog>
#include <QPointer>

namespace ra_riz::qt {

/// Counts a dialog among the library's open windows for its scope, and keeps it
/// from staying minimized meanwhile.
class OpenWindow {
 public:
  /// @param dialog the window; it must outlive the scope
  explicit OpenWindow(QDialog& dialog);
  ~OpenWindow();
  OpenWindow(const OpenWindow&) = delete;
  OpenWindow& operator=(const OpenWindow&) = delete;

 private:
  QPointer<QDialog> dialog_;
  QPointer<QObject> staysUp_;
};

}  // namespace ra_riz::qt
