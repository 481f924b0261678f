#include "ra_riz/qt/form_adapter.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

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
    const QRect outer = w->frameGeometry();
    if (name == u"Name") return fromQString(w->objectName());
    if (name == u"Left") return static_cast<Single>(pixelsToTwips(outer.x(), tx()));
    if (name == u"Top") return static_cast<Single>(pixelsToTwips(outer.y(), ty()));
    if (name == u"Width") return static_cast<Single>(pixelsToTwips(outer.width(), tx()));
    if (name == u"Height") return static_cast<Single>(pixelsToTwips(outer.height(), ty()));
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
    const QRect outer = w->frameGeometry();
    const QSize frameExtra = outer.size() - w->size();
    auto pixelsX = [&] { return twipsToPixels(value.toDouble(), tx()); };
    auto pixelsY = [&] { return twipsToPixels(value.toDouble(), ty()); };
    if (name == u"Name") {
      w->setObjectName(toQString(value.toText()));
    } else if (name == u"Left") {
      w->move(pixelsX(), outer.y());
    } else if (name == u"Top") {
      w->move(outer.x(), pixelsY());
    } else if (name == u"Width") {
      w->resize(pixelsX() - frameExtra.width(), w->height());
    } else if (name == u"Height") {
      w->resize(w->width(), pixelsY() - frameExtra.height());
    } else if (name == u"WindowState") {
      const Integer state = value.toInteger();
      if (state < 0 || state > 2) throw Error(380, u"Form", u"Invalid property value");
      Qt::WindowStates states =
          w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
      if (state == 1) states |= Qt::WindowMinimized;
      if (state == 2) states |= Qt::WindowMaximized;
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
