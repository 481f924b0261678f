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

/// The Qt window of one check-all box; the model behind it decides every rule.
class CheckAllDialog : public QDialog {
 public:
  /// Lays the window out from the model at twipsPerPixel (1440 / logical DPI).
  /// @param box the model, which must outlive the window
  /// @param twipsPerPixelX, twipsPerPixelY twips per pixel across and down
  /// @param parent the owner window; null for none
  CheckAllDialog(dialogs::CheckAllBox& box, Double twipsPerPixelX, Double twipsPerPixelY,
                 QWidget* parent = nullptr);

  /// Escape and the close box both end here: the window closes only when the
  /// model allows a close request, or when the window closes itself.
  void reject() override;

 protected:
  /// Focuses the model's control each time the window is shown or activated.
  /// @param e the event
  /// @return what QDialog::event answers
  bool event(QEvent* e) override;
  /// Key preview for the check box and buttons: the model sees each key first. An
  /// Escape it refuses is dropped; Enter presses the focused button, or the
  /// default button when the check box has the focus.
  /// @param watched the control the event is for
  /// @param e the event
  /// @return true when the event is dropped
  bool eventFilter(QObject* watched, QEvent* e) override;
  /// Keys that reach the window itself: the model's first; Escape and Enter stop here.
  /// @param e the key
  void keyPressEvent(QKeyEvent* e) override;
  /// A close from outside is ignored unless the model allows a close request.
  /// @param e the close request
  void closeEvent(QCloseEvent* e) override;

 private:
  void layOut();
  void closeByCode();
  void focusDefault();
  QPushButton* defaultButton() const;
  /// Whether the window closes for this key; the model sees every key first.
  /// @param e the key
  /// @return true when the window closes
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
