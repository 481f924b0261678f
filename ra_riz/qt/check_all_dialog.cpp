#include "ra_riz/qt/internal/check_all_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ra_riz/qt/internal/units.h"
#include "ra_riz/qt/qt_strings.h"

namespace ra_riz::qt {
namespace {

// The model keeps the system's CR LF line breaks; Qt breaks lines at LF alone.
QString labelText(const String& text) {
  return toQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool isEnter(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }

}  // namespace

CheckAllDialog::CheckAllDialog(dialogs::CheckAllBox& box, Double twipsPerPixelX,
                               Double twipsPerPixelY, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      box_(box),
      tx_(twipsPerPixelX),
      ty_(twipsPerPixelY),
      label_(new QLabel(this)),
      checkBox_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("frmMsgBoxWithChkAll"));
  setModal(true);
  setWindowTitle(toQString(box.title()));
  label_->setObjectName(QStringLiteral("lblPrompt"));
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(false);
  label_->setText(labelText(box.labelText()));
  checkBox_->setObjectName(QStringLiteral("chkAll"));
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("cmd%1").arg(i));
    // A focused button shows as the one Enter presses, as in Qt's message boxes.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, i] {
      if (box_.buttonPressed(i)) closeByCode();
    });
    buttons_[static_cast<std::size_t>(i)] = button;
  }
  connect(checkBox_, &QCheckBox::toggled, this,
          [this](bool checked) { box_.checkBoxClicked(checked); });
  // Key preview: the window sees keys before the control that has the focus.
  checkBox_->installEventFilter(this);
  for (auto* button : buttons_) button->installEventFilter(this);
  layOut();
}

void CheckAllDialog::layOut() {
  // The platform window knows its frame once it exists; where a window manager
  // decorates only on mapping, the frame reads 0 here.
  create();
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  const Double frameWidth = pixelsToTwips(frame.width() - inner.width(), tx_);
  const Double frameHeight = pixelsToTwips(frame.height() - inner.height(), ty_);
  const auto& layout = box_.layout();

  // A first pass gives the captions; each button then grows to fit its own.
  QSize labelSize = label_->sizeHint();
  box_.sizeWindow(pixelsToTwips(labelSize.width(), tx_), pixelsToTwips(labelSize.height(), ty_),
                  frameHeight);
  box_.placeControls(layout.windowWidth - frameWidth, layout.windowHeight - frameHeight);
  std::array<Double, 3> buttonWidths{};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setText(toQString(layout.buttons[i].caption));
    buttonWidths[i] = pixelsToTwips(buttons_[i]->sizeHint().width(), tx_);
  }
  box_.sizeWindow(pixelsToTwips(labelSize.width(), tx_), pixelsToTwips(labelSize.height(), ty_),
                  frameHeight, buttonWidths);

  // A prompt that would make the window wider than the screen wraps to fit it.
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    // A frame not known yet is taken as a window manager's usual borders.
    const int framePixels = frame.width() > inner.width() ? frame.width() - inner.width() : 16;
    const int available = screen->availableGeometry().width() - framePixels;
    if (twipsToPixels(layout.windowWidth - frameWidth, tx_) > available) {
      const int labelWidth = std::max(available - twipsToPixels(200, tx_), 1);
      label_->setWordWrap(true);
      labelSize = QSize(labelWidth, label_->heightForWidth(labelWidth));
      box_.sizeWindow(pixelsToTwips(labelSize.width(), tx_), pixelsToTwips(labelSize.height(), ty_),
                      frameHeight, buttonWidths);
    }
  }

  setFixedSize(twipsToPixels(layout.windowWidth - frameWidth, tx_),
               twipsToPixels(layout.windowHeight - frameHeight, ty_));
  // The model places the controls in the inner size the window actually took.
  box_.placeControls(pixelsToTwips(width(), tx_), pixelsToTwips(height(), ty_));

  auto place = [this](QWidget* widget, const dialogs::CheckAllLayout::Box& b) {
    widget->setGeometry(twipsToPixels(b.left, tx_), twipsToPixels(b.top, ty_),
                        twipsToPixels(b.width, tx_), twipsToPixels(b.height, ty_));
    widget->setVisible(b.visible);
  };
  place(label_, layout.label);
  place(checkBox_, layout.checkBox);
  checkBox_->setText(toQString(layout.checkBox.caption));
  checkBox_->setChecked(false);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    place(buttons_[i], layout.buttons[i]);
    buttons_[i]->setText(toQString(layout.buttons[i].caption));
  }
  // The requested button is the dialog's default: drawn so, and Enter presses it
  // wherever the focus is but on another button (which, focused, is the default).
  defaultButton()->setDefault(true);
  defaultButton()->setFocus(Qt::OtherFocusReason);
}

QPushButton* CheckAllDialog::defaultButton() const {
  return buttons_[static_cast<std::size_t>(box_.focusOnActivate())];
}

void CheckAllDialog::focusDefault() { defaultButton()->setFocus(Qt::ActiveWindowFocusReason); }

bool CheckAllDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) focusDefault();
  return QDialog::event(e);
}

bool CheckAllDialog::keyClosesWindow(const QKeyEvent& e) {
  const QString text = e.text();
  Integer key = 0;
  if (e.key() == Qt::Key_Escape) {
    key = 27;
  } else if (text.size() == 1) {
    key = static_cast<Integer>(text.front().unicode());
  }
  return key != 0 && box_.keyPressed(key);
}

bool CheckAllDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (keyClosesWindow(*key)) {
      closeByCode();
      return true;
    }
    // Escape that the model refuses must not reach the dialog's own reject.
    if (key->key() == Qt::Key_Escape) return true;
    // Enter presses the focused button, or from the check box the default one.
    if (isEnter(*key)) {
      auto* button = qobject_cast<QPushButton*>(watched);
      (button != nullptr ? button : defaultButton())->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void CheckAllDialog::keyPressEvent(QKeyEvent* e) {
  if (keyClosesWindow(*e)) {
    closeByCode();
    return;
  }
  if (isEnter(*e)) {
    defaultButton()->click();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void CheckAllDialog::closeEvent(QCloseEvent* e) {
  if (!closingByCode_ && !box_.closeRequestAllowed()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void CheckAllDialog::reject() {
  // Qt rejects through Escape and the close box alike; the model rules both.
  if (closingByCode_ || box_.closeRequestAllowed()) QDialog::reject();
}

void CheckAllDialog::closeByCode() {
  closingByCode_ = true;
  done(box_.pressedButton());
}

}  // namespace ra_riz::qt
