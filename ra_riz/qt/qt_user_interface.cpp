/*
 * Puts the user-interface service on Qt widgets. Each window is built and run inside onGuiThread,
 * so a box asked for from another thread is made on the GUI thread and its answer is handed back
 * to the caller. msgBox maps the style bits to an icon, the buttons and the default button, and
 * translates the buttons into the asking thread's message language. runCheckAllBox gives the
 * dialog the real screen's twips per pixel so that it can draw the model's layout.
 */
#include "ra_riz/qt/qt_user_interface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "ra_riz/frame/messages.h"
#include "ra_riz/qt/form_adapter.h"
#include "ra_riz/qt/internal/check_all_dialog.h"
#include "ra_riz/qt/internal/gui_thread.h"
#include "ra_riz/qt/internal/open_windows.h"
#include "ra_riz/qt/internal/qt_texts.h"
#include "ra_riz/qt/qt_screen.h"
#include "ra_riz/qt/qt_strings.h"

namespace ra_riz::qt {
namespace {

// Each CRLF pair becomes a single \n, so a line break shows once in the plain-text box; a lone \r
// or \n is left as it is.
QString boxText(const String& text) {
  return toQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

Long QtUserInterface::msgBox(const String& prompt, Long style, const String& title) {
  // The language of the thread that asks, which the box's text is in.
  const Long language = frame::currentMessageLanguage();
  return onGuiThread([&]() -> Long {
    QMessageBox box(QApplication::activeWindow());
    const OpenWindow shown(box);
    box.setWindowTitle(toQString(title));
    box.setText(boxText(prompt));
    box.setTextFormat(Qt::PlainText);
    // Only the icon bits (0xF0) are compared, so style 48 shows the warning icon and any other
    // icon value shows none.
    if ((style & 0xF0) == mb::kIconExclamation) box.setIcon(QMessageBox::Warning);
    if ((style & 0xF) == mb::kYesNo) {
      QPushButton* yes = box.addButton(QMessageBox::Yes);
      QPushButton* no = box.addButton(QMessageBox::No);
      // Style 260 is 4 + 256: the second-default bit gives No the focus, while style 4 leaves it
      // on Yes.
      box.setDefaultButton((style & mb::kDefButton2) != 0 ? no : yes);
      translateButtons(box, language);
      box.exec();
      // Anything but a click on Yes answers No, and that includes closing the box.
      return box.clickedButton() == static_cast<QAbstractButton*>(yes) ? mb::kIdYes : mb::kIdNo;
    }
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    translateButtons(box, language);
    box.exec();
    // A one-button box always answers OK, however it was closed.
    return mb::kIdOk;
  });
}

void QtUserInterface::beep() {
  onGuiThread([] { QApplication::beep(); });
}

void QtUserInterface::doEvents() { QCoreApplication::processEvents(); }

void QtUserInterface::unloadForm(const Object& form) {
  if (QWidget* widget = widgetOf(form)) {
    // The guard lets the GUI thread skip a widget that was destroyed before the queued call
    // reached it.
    const QPointer<QWidget> guard(widget);
    onGuiThread([&] {
      if (guard) guard->close();
    });
    return;
  }
  // A form with no widget goes to the base service, which asks the form to unload itself.
  UserInterface::unloadForm(form);
}

void QtUserInterface::runCheckAllBox(dialogs::CheckAllBox& box) {
  // The real screen's measure, whatever screen service the host installed for
  // fitting windows: this converts the model's twips to the pixels Qt draws.
  const QtScreen screen;
  const Double tx = screen.twipsPerPixelX();
  const Double ty = screen.twipsPerPixelY();
  onGuiThread([&] {
    // At 15 twips per pixel, a 1215-twip button comes out 81 pixels wide.
    CheckAllDialog dialog(box, tx, ty);
    const OpenWindow shown(dialog);
    dialog.exec();
  });
}

}  // namespace ra_riz::qt
