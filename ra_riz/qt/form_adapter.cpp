#include "ra_riz/qt/form_adapter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "ra_riz/dialogs/list_box.h"
#include "ra_riz/model/dispatch.h"
#include "ra_riz/model/error.h"
#include "ra_riz/qt/internal/gui_thread.h"
#include "ra_riz/qt/internal/units.h"
#include "ra_riz/qt/qt_screen.h"
#include "ra_riz/qt/qt_strings.h"

namespace ra_riz::qt {
namespace {

constexpr Long kInvalidPropertyArrayIndex = 381;
constexpr Long kPropertyReadOnly = 383;

template <typename W>
W* alive(const QPointer<W>& widget) {
  if (widget.isNull()) throw Error(err::kObjectRequired);
  return widget.data();
}

void expectArgs(StringView name, std::span<Variant> args, std::size_t count) {
  if (args.size() != count) throw Error(err::kWrongArgumentCount, String(name));
}

// A window's outer frame as the library sets it. The window manager adds the frame
// only once the window is mapped, so until then the frame asked for is kept here,
// read back as it was set, and applied again when the frame is known: a window
// restored before show() opens at the frame it was saved with, not one frame larger
// at every launch. Each apply fits the frame to the screen's available area with
// the title bar on it; a side larger than that area keeps the window's natural size.
class FrameKeeper : public QObject {
 public:
  explicit FrameKeeper(QWidget* widget) : QObject(widget), widget_(widget) {
    setObjectName(QStringLiteral("ra_riz_frame_keeper"));
    natural_ = widget->testAttribute(Qt::WA_Resized) ? widget->size() : widget->sizeHint();
    widget->installEventFilter(this);
  }

  static FrameKeeper* of(QWidget* widget) {
    for (QObject* child : widget->children()) {
      if (auto* keeper = dynamic_cast<FrameKeeper*>(child)) return keeper;
    }
    return new FrameKeeper(widget);
  }

  // The outer frame in pixels: the one asked for while it is not settled, else the
  // window's, never smaller than its least size.
  QRect outer() {
    // Moved by the host before it was shown: that is the frame now.
    if (wanted_ && !widget_->isVisible() && widget_->geometry() != applied_) wanted_.reset();
    if (wanted_) return *wanted_;
    const QMargins m = margins();
    QRect frame = widget_->frameGeometry();
    // Not shown nor sized yet: it will show at its natural size, not Qt's default.
    if (!widget_->isVisible() && !widget_->testAttribute(Qt::WA_Resized)) {
      frame.setSize(natural_.grownBy(m));
    }
    const QSize least = widget_->minimumSizeHint().expandedTo(widget_->minimumSize()).grownBy(m);
    frame.setSize(frame.size().expandedTo(least));
    return frame;
  }

  void want(const QRect& frame) {
    wanted_ = frame;
    apply();
  }

  void forget() { wanted_.reset(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == widget_ && wanted_) {
      switch (e->type()) {
        case QEvent::Show:
          // Where no window manager frames the window, what is shown is final.
          QTimer::singleShot(kFrameWaitMs, this, [this] { settle(); });
          [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
          if (widget_->isVisible() && !margins().isNull())
            QTimer::singleShot(0, this, [this] { settle(); });
          break;
        default:
          break;
      }
    }
    return false;
  }

 private:
  static constexpr int kFrameWaitMs = 1000;

  QMargins margins() const {
    const QRect f = widget_->frameGeometry();
    const QRect g = widget_->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
  }

  void settle() {
    if (!wanted_) return;
    apply();
    wanted_.reset();
  }

  void apply() {
    const QMargins m = margins();
    QRect frame = *wanted_;
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      const QRect area = screen->availableGeometry();
      const QSize natural = natural_.grownBy(m).boundedTo(area.size());
      if (frame.width() > area.width()) frame.setWidth(natural.width());
      if (frame.height() > area.height()) frame.setHeight(natural.height());
      frame.moveLeft(
          std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
      frame.moveTop(
          std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
    widget_->setGeometry(frame.marginsRemoved(m));
    applied_ = widget_->geometry();
  }

  QWidget* widget_;
  QSize natural_;
  std::optional<QRect> wanted_;
  QRect applied_;
};

class QtForm : public Dispatch {
 public:
  explicit QtForm(QWidget* widget) : widget_(widget) {}

  String typeName() const override { return u"Form"; }
  QWidget* widget() const { return widget_.data(); }

  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    if (kind == InvokeKind::Method) {
      if (name != u"Unload") throwNoSuchMember(name);
      expectArgs(name, args, 0);
      onGuiThread([&] { alive(widget_)->close(); });
      return {};
    }
    if (kind == InvokeKind::PropertyGet) {
      expectArgs(name, args, 0);
      return onGuiThread([&] { return get(name); });
    }
    expectArgs(name, args, 1);
    const Variant value = args[0];
    onGuiThread([&] { let(name, value); });
    return {};
  }

 private:
  Variant get(StringView name) const {
    QWidget* w = alive(widget_);
    if (name == u"Name") return fromQString(w->objectName());
    if (name == u"Left" || name == u"Top" || name == u"Width" || name == u"Height") {
      const QRect outer = FrameKeeper::of(w)->outer();
      if (name == u"Left") return static_cast<Single>(pixelsToTwips(outer.x(), tx()));
      if (name == u"Top") return static_cast<Single>(pixelsToTwips(outer.y(), ty()));
      if (name == u"Width") return static_cast<Single>(pixelsToTwips(outer.width(), tx()));
      return static_cast<Single>(pixelsToTwips(outer.height(), ty()));
    }
    if (name == u"WindowState") {
      const Qt::WindowStates state = w->windowState();
      if (state & Qt::WindowMinimized) return Integer{1};
      if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return Integer{2};
      return Integer{0};
    }
    if (name == u"BorderStyle") {
      const bool fixed = w->minimumSize() == w->maximumSize() ||
                         w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
      return Integer{static_cast<Integer>(fixed ? 1 : 2)};
    }
    if (name == u"StartUpPosition") return startUpPosition_;
    if (name == u"KeyPreview") return keyPreview_;
    throwNoSuchMember(name);
  }

  void let(StringView name, const Variant& value) {
    QWidget* w = alive(widget_);
    auto pixelsX = [&] { return twipsToPixels(value.toDouble(), tx()); };
    auto pixelsY = [&] { return twipsToPixels(value.toDouble(), ty()); };
    if (name == u"Name") {
      w->setObjectName(toQString(value.toText()));
    } else if (name == u"Left" || name == u"Top" || name == u"Width" || name == u"Height") {
      FrameKeeper* keeper = FrameKeeper::of(w);
      QRect outer = keeper->outer();
      if (name == u"Left") outer.moveLeft(pixelsX());
      if (name == u"Top") outer.moveTop(pixelsY());
      if (name == u"Width") outer.setWidth(pixelsX());
      if (name == u"Height") outer.setHeight(pixelsY());
      keeper->want(outer);
    } else if (name == u"WindowState") {
      const Integer state = value.toInteger();
      if (state < 0 || state > 2) throw Error(380, u"Form", u"Invalid property value");
      Qt::WindowStates states =
          w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
      // A window not shown yet is not brought up minimized: with no task bar to
      // bring it back from, the user would never see it.
      if (state == 1 && w->isVisible()) states |= Qt::WindowMinimized;
      if (state == 2) states |= Qt::WindowMaximized;
      if (state != 0) FrameKeeper::of(w)->forget();
      w->setWindowState(states);
    } else if (name == u"BorderStyle") {
      // A window's border is fixed when it is created, as on the desktop.
      throw Error(kPropertyReadOnly, u"Form", u"Can't assign to read-only property");
    } else if (name == u"StartUpPosition") {
      startUpPosition_ = value.toInteger();
    } else if (name == u"KeyPreview") {
      keyPreview_ = value.toBoolean();
    } else {
      throwNoSuchMember(name);
    }
  }

  static Double tx() { return QtScreen().twipsPerPixelX(); }
  static Double ty() { return QtScreen().twipsPerPixelY(); }

  QPointer<QWidget> widget_;
  Integer startUpPosition_ = 0;
  Boolean keyPreview_ = false;
};

class QtListBox : public Dispatch, public IListBox {
 public:
  explicit QtListBox(QListWidget* list) : list_(list) {}

  String typeName() const override { return u"ListBox"; }

  Long ListCount() const override {
    return onGuiThread([&] { return Long{static_cast<Long>(alive(list_)->count())}; });
  }
  Long SelCount() const override {
    return onGuiThread(
        [&] { return Long{static_cast<Long>(alive(list_)->selectedItems().size())}; });
  }
  Boolean Selected(Long index) const override {
    return onGuiThread([&] { return Boolean{item(index)->isSelected()}; });
  }
  void Selected(Long index, Boolean value) override {
    onGuiThread([&] { item(index)->setSelected(value); });
  }

  Variant invoke(StringView name, InvokeKind kind, std::span<Variant> args) override {
    if (kind == InvokeKind::PropertyGet && name == u"ListCount" && args.empty()) {
      return ListCount();
    }
    if (kind == InvokeKind::PropertyGet && name == u"SelCount" && args.empty()) return SelCount();
    if (name == u"Selected" && kind == InvokeKind::PropertyGet && args.size() == 1) {
      return Selected(args[0].toLong());
    }
    if (name == u"Selected" && kind == InvokeKind::PropertyLet && args.size() == 2) {
      Selected(args[0].toLong(), args[1].toBoolean());
      return {};
    }
    return Dispatch::invoke(name, kind, args);
  }

 private:
  QListWidgetItem* item(Long index) const {
    QListWidget* list = alive(list_);
    if (index < 0 || index >= list->count()) {
      throw Error(kInvalidPropertyArrayIndex, u"ListBox", u"Invalid property array index");
    }
    return list->item(index);
  }

  QPointer<QListWidget> list_;
};

}  // namespace

Object formFor(QWidget* widget) {
  if (widget == nullptr) return {};
  return std::make_shared<QtForm>(widget);
}

Object listBoxFor(QListWidget* list) {
  if (list == nullptr) return {};
  return std::make_shared<QtListBox>(list);
}

QWidget* widgetOf(const Object& form) {
  const auto* adapter = dynamic_cast<const QtForm*>(form.get());
  return adapter == nullptr ? nullptr : adapter->widget();
}

}  // namespace ra_riz::qt
