/// @file
/// The check-all box as a Qt dialog. The model (dialogs::CheckAllBox) decides the
/// layout in twips and every rule; this window measures its label, converts the
/// model's twips to pixels and feeds its events back to the model.
///
/// Object names, for hosts' tests and screenshots: the dialog "frmMsgBoxWithChkAll",
/// the label "lblPrompt", the check box "chkAll", the buttons "cmd0" to "cmd2".
#pragma once

#include <QDialog>
#include <array>

#include "ra_riz/dialogs/check_all_box.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ra_riz::qt {

class CheckAllDialog : public QDialog {
 public:
  /// Lays the window out from the model at twipsPerPixel (1440 / logical DPI).
  CheckAllDialog(dialogs::CheckAllBox& box, Double twipsPerPixelX, Double twipsPerPixelY,
                 QWidget* parent = nullptr);

  void reject() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void layOut();
  void closeByCode();
  void focusDefault();
  /// Whether the window closes for this key; the model sees every key first.
  bool keyClosesWindow(const QKeyEvent& e);

  dialogs::CheckAllBox& box_;
  Double tx_;
  Double ty_;
  QLabel* label_;
  QCheckBox* checkBox_;
  std::array<QPushButton*, 3> buttons_{};
  bool closingByCode_ = false;
};

}  // namespace ra_riz::qt
